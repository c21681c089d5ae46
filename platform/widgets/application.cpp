#include "application.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>

void RegisterFontSubstitutes() {
    const QString song = QStringLiteral("AR PL UMing CN");
    QFont::insertSubstitution(QString::fromUtf8(kSongFamily), song);
    QFont::insertSubstitution(QStringLiteral("SimSun"), song);
    QFont::insertSubstitution(QStringLiteral("微软雅黑"), QStringLiteral("WenQuanYi Zen Hei"));
}

// Focus is drawn whether it came by mouse or keyboard: a dark border, and a
// dotted ring on buttons, a highlighted drop-down list, a pale selection in a
// list box that lost it, the tab strip's current tab outlined, with a thick
// top edge, and its caption in that colour.
// Drop-down lists open below their box, as a plain list. Scroll bars keep
// room for their arrow buttons at both ends, so the thumb slides between them.
// The page frame's padding sets the pages inside the frame where the windows
// are laid out for them. A progress bar's chunks are a pixel wide, so that it
// is drawn anew at every pixel its fill grows by (it waits for a chunk's width).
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
QPushButton:focus { border-color: #1c4f9c; outline: 1px dotted black; }
QPushButton:disabled { color: #6d6d6d; background: #eceff3; }
#Form_Update QPushButton { padding: 0px; }
QComboBox { background: white; border: 1px solid #8e9bb0; border-radius: 2px; padding: 1px 4px;
            selection-background-color: #3a6fc0; selection-color: white; combobox-popup: 0; }
QComboBox:!editable:focus { background: #3a6fc0; color: white; border-color: #1c4f9c; }
QComboBox QAbstractItemView { background: white; border: 1px solid #8e9bb0; outline: 0; }
QListWidget:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 1px solid #1c4f9c; }
QListWidget::item:selected { background: #c9d7ea; color: black; }
QListWidget::item:selected:focus { background: #3a6fc0; color: white; }
QGroupBox { border: 1px solid #a8b4c6; border-radius: 3px; margin-top: 7px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }
QTabWidget::pane { border: 1px solid #8e9bb0; top: -1px; background: #f0f0f0; padding: 2px 2px 3px 1px; }
QTabBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7f9fc, stop:1 #dbe2ec);
               border: 1px solid #8e9bb0; border-bottom: none; padding: 3px 8px; margin-right: 1px; }
QTabBar::tab:selected { background: #f0f0f0; }
QTabBar::tab:selected:focus { border: 1px solid #1c4f9c; border-top: 3px solid #1c4f9c; border-bottom: none;
                              padding-top: 1px; color: #1c4f9c; }
QTabBar::tab:!selected { margin-top: 2px; }
QProgressBar { border: 1px solid #8e9bb0; border-radius: 2px; background: white; text-align: center; }
QProgressBar::chunk { background: #4f86d6; width: 1px; }
QScrollBar:vertical { background: #eef1f5; width: 16px; margin: 16px 0px; }
QScrollBar:horizontal { background: #eef1f5; height: 16px; margin: 0px 16px; }
QScrollBar::sub-line:vertical { subcontrol-origin: margin; subcontrol-position: top; height: 16px; }
QScrollBar::add-line:vertical { subcontrol-origin: margin; subcontrol-position: bottom; height: 16px; }
QScrollBar::sub-line:horizontal { subcontrol-origin: margin; subcontrol-position: left; width: 16px; }
QScrollBar::add-line:horizontal { subcontrol-origin: margin; subcontrol-position: right; width: 16px; }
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
        if (icon != SP_ToolBarHorizontalExtensionButton) return QProxyStyle::standardIcon(icon, option, widget);
        const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        const QString stem = QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-") +
                             (rightToLeft ? QStringLiteral("rtl-") : QString());
        QIcon pictures;
        for (const int size : {8, 16, 32}) {
            QImageReader reader(stem + QString::number(size) + QStringLiteral(".png"), "png");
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

QIcon ProgramIcon() {
    QIcon icon;
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList(QDir::Files))
        icon.addFile(QStringLiteral(":/icons/") + file);
    return icon;
}

void InitApplication(QApplication& app) {
    app.setApplicationName(QString::fromUtf8(kApplicationTitle));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryName));
    app.setWindowIcon(ProgramIcon());
    RegisterFontSubstitutes();
    app.setFont(SongFont(12));
    // Before the skin, which wraps whatever style the application has.
    app.setStyle(new OverflowIconStyle(QApplication::style()));

    // Disabled text, as the digest on the about tab, in the desktop's grey-text
    // colour: greyed, yet readable on the button face.
    QPalette palette = app.palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kGrayText);
    app.setPalette(palette);
    app.setStyleSheet(QString::fromLatin1(SkinStyleSheet()));
}

std::jthread WarmFontDatabase() {
    return std::jthread([] { (void)QFontDatabase::families(); });
}
