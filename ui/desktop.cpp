// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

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
// ownerless box by a guessed frame (10 by 40 pixels), off centre. Here the box is placed by the
// best frame known at the time: its own once the window system has framed it (Windows frames a
// window as it is created, X11 before its first paint), else that of a window already shown.
class TCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // sizes the box to its text and buttons
        place();
    }
    // The message box sizes itself again on every layout request, as Windows brings one after
    // the box is shown, and would cut its caption short again and stand off centre.
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && isVisible())
            place();
        return handled;
    }
    void paintEvent(QPaintEvent* event) override {
        QMessageBox::paintEvent(event);
        if (!std::exchange(m_painted, true))
            place();
    }

private:
    void place() {
        const QMargins frame = knownFrameMargins();
        fitCaption(frame);
        centre(frame);
    }
    QMargins knownFrameMargins() const {
        if (windowHandle() && !windowHandle()->frameMargins().isNull())
            return windowHandle()->frameMargins();
        for (const QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && window != windowHandle() && !window->frameMargins().isNull())
                return window->frameMargins();
        }
        return {};
    }
    // Qt leaves room for the caption and 50 pixels, and a title bar's icon and buttons take more:
    // the caption, the application's title on an error box, would show cut short. As wide as
    // the caption in a bold title face and five title-bar heights for the icon and the buttons.
    void fitCaption(const QMargins& frame) {
        QFont face = QApplication::font("QMdiSubWindowTitleBar");
        face.setBold(true);
        const QFontMetrics metrics(face);
        // A frame that has no title bar of its own still leaves room for the title's text.
        const int bar = std::max(frame.top(), metrics.height() + 8);
        const int needed = metrics.horizontalAdvance(windowTitle()) + 5 * bar;
        if (width() < needed)
            setFixedSize(needed, height());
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

    bool m_painted = false;
};

// Gives the keyboard back, when a box closes, to the control that had it. Windows hands the
// activation to the box's owner, the application's hidden window, which keeps it; other
// platforms may leave no window active at all. A program that was not active stays so.
class TKeyboardReturn {
public:
    TKeyboardReturn()
        : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget()) {}
    ~TKeyboardReturn() {
        if (!m_window || !m_window->isVisible())
            return;
        if (m_focus && m_focus->window() == m_window)
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
        m_window->activateWindow();
    }
    TKeyboardReturn(const TKeyboardReturn&) = delete;
    TKeyboardReturn& operator=(const TKeyboardReturn&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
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
    const TKeyboardReturn keyboard; // after the box is gone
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
