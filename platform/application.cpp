/*
 * Sets up the application's look before any window exists: font substitutes for the Song and YaHei
 * family names, a 12-pixel Song default font, a proxy style and the skin style sheet.
 * InitApplication fixes the order: fonts first, then the proxy style, and the sheet last, so that
 * Qt lays the sheet over the proxy. WarmFontDatabase loads the font list on a thread of its own,
 * which the returned jthread joins when destroyed.
 */
#include "application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImageReader>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>

// A substitute is used when a requested family is not on the system; each name here is mapped to a
// family that is.
void RegisterFontSubstitutes() {
    const QString song = QStringLiteral("AR PL UMing CN");
    QFont::insertSubstitution(QString::fromUtf8(kSongFamily), song);
    QFont::insertSubstitution(QStringLiteral("SimSun"), song);
    QFont::insertSubstitution(QStringLiteral("微软雅黑"), QStringLiteral("WenQuanYi Zen Hei"));
}

// A Qt style sheet; "#Form_Update QPushButton" matches by object name, removing the padding of the
// update window's buttons only, and "StatusBar" matches the widget class of that name.
const char* SkinStyleSheet() {
    return R"(
QMenuBar { background: #e9edf3; border-bottom: 1px solid #b8c2d0; }
QMenuBar::item { padding: 2px 8px; background: transparent; }
QMenuBar::item:selected { background: #c9d7ea; }
QMenu { background: #f6f8fb; border: 1px solid #8e9bb0; }
QMenu::item { padding: 3px 20px 3px 18px; }
QMenu::item:selected { background: #c9d7ea; color: black; }
QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfe, stop:1 #dde4ee);
              border: 1px solid #8e9bb0; border-radius: 3px; padding: 2px 6px; }
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #cfdcee); }
QPushButton:pressed { background: #c2d0e4; }
QPushButton:disabled { color: #8a8f98; background: #eceff3; }
#Form_Update QPushButton { padding: 0px; }
QComboBox { background: white; border: 1px solid #8e9bb0; border-radius: 2px; padding: 1px 4px;
            selection-background-color: #3a6fc0; selection-color: white; }
QComboBox QAbstractItemView { background: white; border: 1px solid #8e9bb0; outline: 0; }
QGroupBox { border: 1px solid #a8b4c6; border-radius: 3px; margin-top: 7px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }
QTabWidget::pane { border: 1px solid #8e9bb0; top: -1px; background: #f0f0f0; }
QTabBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7f9fc, stop:1 #dbe2ec);
               border: 1px solid #8e9bb0; border-bottom: none; padding: 3px 8px; margin-right: 1px; }
QTabBar::tab:selected { background: #f0f0f0; }
QTabBar::tab:!selected { margin-top: 2px; }
QProgressBar { border: 1px solid #8e9bb0; border-radius: 2px; background: white; text-align: center; }
QProgressBar::chunk { background: #4f86d6; }
QScrollBar:vertical { background: #eef1f5; width: 16px; }
QScrollBar:horizontal { background: #eef1f5; height: 16px; }
QScrollBar::handle { background: #c3cedd; border: 1px solid #8e9bb0; border-radius: 2px; min-height: 16px; min-width: 16px; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QRadioButton, QCheckBox { spacing: 4px; }
QLineEdit { background: white; border: 1px solid #8e9bb0; }
StatusBar { background: #e9edf3; }
)";
}

namespace {

// The style Qt picked, but for the menu bar's overflow icon, which it would
// read through QIcon::addFile: that probes every image-format plugin to tell
// a PNG from its bytes. The same pictures are read here as PNGs outright.
class OverflowIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        // Every other standard icon comes from the wrapped style unchanged.
        if (icon != SP_ToolBarHorizontalExtensionButton) return QProxyStyle::standardIcon(icon, option, widget);
        // The option's direction decides when there is one; otherwise the application's layout
        // direction does.
        const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        const QString stem = QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-") +
                             (rightToLeft ? QStringLiteral("rtl-") : QString());
        QIcon pictures;
        // Three sizes go into one icon, from which QIcon picks the nearest for each use.
        for (const int size : {8, 16, 32}) {
            QImageReader reader(stem + QString::number(size) + QStringLiteral(".png"), "png");
            // With detection off, only the PNG reader is asked, not every format plugin.
            reader.setAutoDetectImageFormat(false);
            pictures.addPixmap(QPixmap::fromImage(reader.read()));
        }
        return pictures;
    }
};

}  // namespace

QFont SongFont(int pixelSize) {
    QFont font(QString::fromUtf8(kSongFamily));
    font.setPixelSize(pixelSize);
    return font;
}

void InitApplication(QApplication& app) {
    app.setApplicationName(QString::fromUtf8(kApplicationTitle));
    RegisterFontSubstitutes();
    app.setFont(SongFont(12));
    // Before the skin, which wraps whatever style the application has.
    app.setStyle(new OverflowIconStyle(QApplication::style()));
    // The sheet is plain ASCII, so reading it as Latin-1 gives the same text.
    app.setStyleSheet(QString::fromLatin1(SkinStyleSheet()));
}

std::jthread WarmFontDatabase() {
    // Only the call's side effect matters: the font database is filled, and later font lookups on
    // the UI thread find it ready.
    return std::jthread([] { (void)QFontDatabase::families(); });
}
