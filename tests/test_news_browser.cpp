// The news pane: only web addresses start the engine, a page from a server
// on 127.0.0.1 is shown, and clicks in it reach no other scheme and no file
// chooser.
#include "news_browser.h"
#include "test_support.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEngineView>

namespace {

const QByteArray kNewsPage = "<html><head><title>news</title></head><body>n</body></html>";

// Answers every connection with one small page and closes it: `second` for
// "/second", the page it was given for any other path.
class PageServer : public QTcpServer {
public:
    explicit PageServer(QByteArray page = kNewsPage) {
        connect(this, &QTcpServer::newConnection, this, [this, page] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket, page] {
                    const bool second = socket->readAll().startsWith("GET /second ");
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" +
                                  (second ? "<html><head><title>second</title></head></html>" : page));
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
};

// Records what reaches the desktop's URL handler for the schemes a page may name.
class DesktopHandler : public QObject {
    Q_OBJECT
public:
    explicit DesktopHandler(QStringList schemes) : schemes_(std::move(schemes)) {
        for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopHandler() override {
        for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }

private:
    QStringList schemes_;
};

// A block of 300 x 40 pixels at the top of the page, one under the other.
QByteArray Block(int row, const QByteArray& element) {
    return "<div style='position:absolute;left:0;top:" + QByteArray::number(row * 40) +
           "px;width:300px;height:40px'>" + element + "</div>";
}
QByteArray LinkBlock(int row, const QByteArray& href) {
    return Block(row, "<a href='" + href + "' style='display:block;width:300px;height:40px'>" + href + "</a>");
}

}  // namespace

class NewsBrowserTest : public QObject {
    Q_OBJECT
private slots:
    void refusesOtherSchemesWithoutStartingTheEngine_data() {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("file") << QUrl("file:///etc/passwd");
        QTest::newRow("javascript") << QUrl("javascript:alert(1)");
        QTest::newRow("data") << QUrl("data:text/html,x");
        QTest::newRow("empty") << QUrl();
    }
    void refusesOtherSchemesWithoutStartingTheEngine() {
        QFETCH(QUrl, url);
        NewsBrowser browser;
        QVERIFY(!browser.Navigate(url));
        QCOMPARE(browser.View(), nullptr);
    }

    void showsAPageFromTheServer() {
        PageServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        NewsBrowser browser;
        browser.resize(300, 200);
        browser.show();
        QVERIFY(browser.Navigate(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()))));
        QSignalSpy finished(browser.View(), &QWebEngineView::loadFinished);
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
        QTRY_COMPARE(browser.View()->title(), QString("news"));
    }

    // Clicked links of other schemes go nowhere, a file input opens no
    // chooser; a web link in the same page is followed, so the clicks land.
    void clicksReachNoOtherSchemeAndNoChooser() {
        if (!NewsBrowser::EngineCanRun()) QSKIP("the web engine cannot run here");
        const QList<QByteArray> others = {"sshx://host/x", "smb://host/share", "mailto:a@b.invalid"};
        QByteArray page = "<html><head><title>news</title></head><body style='margin:0'>";
        for (int i = 0; i < others.size(); ++i) page += LinkBlock(i, others[i]);
        page += Block(3, "<input type='file' id='file' style='width:300px;height:40px'>");
        page += LinkBlock(4, "/second") + "</body></html>";
        PageServer server(page);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        DesktopHandler desktop({"sshx", "smb", "mailto", "file"});
        // A chooser would be a modal dialog; one that comes is recorded and closed.
        int dialogs = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&dialogs] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++dialogs;
                modal->close();
            }
        });
        closer.start(20);

        NewsBrowser browser;
        browser.SetSilent(true);
        browser.resize(320, 240);
        browser.show();
        const QUrl address(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
        QVERIFY(browser.Navigate(address));
        QWebEngineView* view = browser.View();
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("news"), 30000);
        QTRY_VERIFY(view->focusProxy());
        QTest::qWait(200);  // the first frame is laid out
        for (int row = 0; row < 4; ++row) {
            QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(20, row * 40 + 20));
            QTest::qWait(300);
        }
        QCOMPARE(desktop.urls, QList<QUrl>());
        QCOMPARE(dialogs, 0);
        QCOMPARE(view->url(), address);
        QCOMPARE(view->title(), QString("news"));
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(20, 4 * 40 + 20));
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("second"), 10000);
        QCOMPARE(desktop.urls, QList<QUrl>());
    }

    // Focus in the page draws a frame round the pane, in the pane's own
    // edge, which goes again when the focus leaves; the page stays inside it.
    void focusInThePageIsFramed() {
        if (!NewsBrowser::EngineCanRun()) QSKIP("the web engine cannot run here");
        PageServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QWidget window;
        auto* browser = new NewsBrowser(&window);
        browser->setGeometry(10, 10, 197, 338);
        auto* other = new QPushButton(QStringLiteral("x"), &window);
        other->move(220, 10);
        window.resize(300, 360);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(browser->Navigate(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()))));
        QWebEngineView* view = browser->View();
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("news"), 30000);
        QTRY_VERIFY(view->focusProxy());
        QCOMPARE(view->geometry(), QRect(1, 1, 195, 336));
        // The pane's edge: its outermost rows and columns of pixels.
        const auto edgeIsMarked = [&] {
            const QImage drawn = window.grab(browser->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
            int marked = 0;
            for (int x = 0; x < drawn.width(); ++x)
                for (const int y : {0, drawn.height() - 1}) marked += qBlue(drawn.pixel(x, y)) - qRed(drawn.pixel(x, y)) >= 80;
            for (int y = 0; y < drawn.height(); ++y)
                for (const int x : {0, drawn.width() - 1}) marked += qBlue(drawn.pixel(x, y)) - qRed(drawn.pixel(x, y)) >= 80;
            return marked;
        };
        other->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(edgeIsMarked(), 0);
        view->focusProxy()->setFocus(Qt::TabFocusReason);
        const int edge = 2 * (197 + 338);
        QTRY_VERIFY2(edgeIsMarked() >= edge * 9 / 10, qPrintable(QString::number(edgeIsMarked())));
        other->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(edgeIsMarked(), 0);
    }
};

TQ_TEST_MAIN(NewsBrowserTest)
#include "test_news_browser.moc"
