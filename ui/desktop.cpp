#include "ui/desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h> // after windows.h, whose types it uses
#endif

namespace desktop {
namespace {

TMessageBoxHook& messageBoxHook() {
    static TMessageBoxHook hook;
    return hook;
}

TOpenAddressHook& openAddressHook() {
    static TOpenAddressHook hook;
    return hook;
}

// The program's boxes stand in the middle of the screen, frame and all. Qt would place an
// ownerless box by a guessed frame (10 by 40 pixels), off centre. Here the box is centred by the
// frame of a window already shown, and centred again once the window system has framed it (it
// is framed before its first paint) if its frame turned out otherwise.
class TCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // sizes the box to its text and buttons
        m_margins = knownFrameMargins();
        centre(m_margins);
    }
    void paintEvent(QPaintEvent* event) override {
        QMessageBox::paintEvent(event);
        if (m_framed)
            return;
        m_framed = true;
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        if (frame != m_margins)
            centre(frame);
    }

private:
    QMargins knownFrameMargins() const {
        // Windows frames a window as it is created; X11 only once it is shown.
        if (windowHandle() && !windowHandle()->frameMargins().isNull())
            return windowHandle()->frameMargins();
        for (const QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && window != windowHandle() && !window->frameMargins().isNull())
                return window->frameMargins();
        }
        return {};
    }
    void centre(const QMargins& frame) {
        const QWidget* active = QApplication::activeWindow();
        QScreen* screen = active && active != this ? active->screen() : nullptr;
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QSize outer = size().grownBy(frame);
        const QRect area = screen->availableGeometry();
        const QPoint frameCorner(area.x() + (area.width() - outer.width()) / 2,
                                 area.y() + (area.height() - outer.height()) / 2);
        // Of a shown window, move() keeps the frame it knows (none before it is framed).
        move(frameCorner + QPoint(frame.left(), frame.top()) - (geometry().topLeft() - pos()));
    }

    QMargins m_margins;
    bool m_framed = false;
};

} // namespace

TMessageBoxHook setMessageBoxHook(TMessageBoxHook hook) {
    return std::exchange(messageBoxHook(), std::move(hook));
}

TOpenAddressHook setOpenAddressHook(TOpenAddressHook hook) {
    return std::exchange(openAddressHook(), std::move(hook));
}

void showMessageBox(QWidget* parent, const TMessageBox& box) {
    if (messageBoxHook()) {
        messageBoxHook()(box);
        return;
    }
    TCentredBox dialog(box.Icon, box.Caption, box.Text, QMessageBox::NoButton, parent);
    for (const QString& text : box.Buttons)
        dialog.addButton(text, QMessageBox::AcceptRole);
    dialog.exec();
}

void openAddress([[maybe_unused]] QWidget* owner, const QString& address) {
    if (openAddressHook()) {
        openAddressHook()(address);
        return;
    }
#ifdef _WIN32
    const QByteArray file = address.toLocal8Bit();
    ::ShellExecuteA(owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr, nullptr,
                    file.constData(), nullptr, nullptr, SW_SHOWNORMAL);
#else
    // Started directly, never through a shell, so the address cannot become a command.
    QProcess::startDetached(QStringLiteral("xdg-open"), {address});
#endif
}

} // namespace desktop
