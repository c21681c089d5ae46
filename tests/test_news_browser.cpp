// The news pane: only web addresses start the engine, and a page from a
// server on 127.0.0.1 is shown.
#include "news_browser.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineView>

namespace {

// Answers every connection with one small page and closes it.
class PageServer : public QTcpServer {
public:
    PageServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
                                  "<html><head><title>news</title></head><body>n</body></html>");
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
};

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
};

TQ_TEST_MAIN(NewsBrowserTest)
#include "test_news_browser.moc"
