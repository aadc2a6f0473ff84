#include "ui/desktop.h"

#include <QAbstractButton>
#include <QProcess>
#include <QWidget>

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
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
    QMessageBox dialog(box.Icon, box.Caption, box.Text, QMessageBox::NoButton, parent);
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
