#include "ui/application.h"

#include "ui/desktop.h"

#include <QTimer>
#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
#ifndef _WIN32
    // The window is laid out in fixed pixels; a desktop style with larger metrics would clip
    // captions, so every desktop gets the one style the layout is checked against.
    setStyle(QStringLiteral("Fusion"));
#endif
}

TApplication* TApplication::instance() {
    return dynamic_cast<TApplication*>(QCoreApplication::instance());
}

void TApplication::Terminate(int exitCode) {
    m_terminated = true;
    m_terminateCode = exitCode;
    QTimer::singleShot(0, this, [this] { exit(m_terminateCode); });
}

void TApplication::ShowException(const std::exception_ptr& error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    desktop::showMessageBox(
        nullptr, {QMessageBox::Critical, Title, text + QLatin1Char('.'), {QStringLiteral("OK")}});
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return true;
    }
}
