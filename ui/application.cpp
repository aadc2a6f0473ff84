// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/application.h"

#include "ui/desktop.h"
#include "ui/window_style.h"
#ifdef _WIN32
#include "ui/taskbar_owner.h"
#endif

#include <QFile>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

QtMessageHandler previousHandler = nullptr;
const char* programName = "hullref";

void displayCheckHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, text);
        else
            std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
        return;
    }
    // While the application object is built, a fatal error means that no platform could start.
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() && display.isEmpty() && wayland.isEmpty())
        std::fprintf(stderr,
                     "%s: cannot open its window: there is no display (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set).\n",
                     programName);
    else
        std::fprintf(stderr,
                     "%s: cannot open its window on the display (DISPLAY=\"%s\", "
                     "WAYLAND_DISPLAY=\"%s\", QT_QPA_PLATFORM=\"%s\"): see Qt's reason above.\n",
                     programName, display.constData(), wayland.constData(), platform.constData());
    std::fprintf(stderr,
                 "Start it in a desktop session; on a machine without a screen, under a virtual "
                 "X server: xvfb-run %s\n",
                 programName);
    std::fflush(stderr);
    std::_Exit(1);
}

// Qt's own texts in Russian: the copy built into the program where the build carries one (it
// matches the Qt linked in), else the one installed beside the system's Qt.
QString qtTranslationsFile() {
    const QString embedded = QStringLiteral(":/i18n/qtbase_ru.qm");
    if (QFile::exists(embedded))
        return embedded;
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
}

// The error box's text: the error's own with a full stop.
QString escapedErrorText(const std::exception_ptr& error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    return text + QLatin1Char('.');
}

} // namespace

TDisplayCheck::TDisplayCheck(const char* program) {
    if (program && *program)
        programName = program;
    previousHandler = qInstallMessageHandler(displayCheckHandler);
}

void TDisplayCheck::displayOpened() {
    qInstallMessageHandler(previousHandler);
}

TApplication::TApplication(int& argc, char** argv)
    : TDisplayCheck(argc > 0 ? argv[0] : nullptr), TFontEngineChoice(), QApplication(argc, argv) {
    displayOpened();
#ifndef _WIN32
    // The window is laid out in fixed pixels; a desktop style with larger metrics would clip
    // captions, so every desktop gets the one style the layout is checked against.
    setStyle(new TWindowStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
#else
    setStyle(new TNativeStyle);
    m_taskbarOwner = std::make_unique<TTaskbarOwner>(Title);
    installNativeEventFilter(m_taskbarOwner.get());
#endif
    // A missing file leaves Qt's texts in English; the program runs on all the same.
    if (m_qtTranslator.load(qtTranslationsFile()))
        installTranslator(&m_qtTranslator);
}

TApplication::~TApplication() = default;

TApplication* TApplication::instance() {
    return dynamic_cast<TApplication*>(QCoreApplication::instance());
}

void TApplication::Terminate(int exitCode) {
    m_terminated = true;
    m_terminateCode = exitCode;
    if (m_running)
        exit(exitCode);
}

int TApplication::Run() {
    int status = m_terminateCode;
    if (!m_terminated) {
        m_running = true;
        status = exec();
        m_running = false;
    }
    m_terminated = false;
    return status;
}

void showEscapedException(const std::exception_ptr& error) {
    if (TApplication* application = TApplication::instance()) {
        application->showException(error);
        return;
    }
    desktop::showMessageBox(nullptr, {QMessageBox::Critical,
                                      QGuiApplication::applicationDisplayName(),
                                      escapedErrorText(error),
                                      {QStringLiteral("OK")}});
}

void requestEnd(int exitCode) {
    if (TApplication* application = TApplication::instance())
        application->Terminate(exitCode);
    else
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); },
            Qt::QueuedConnection);
}

void TApplication::showException(const std::exception_ptr& error) {
    desktop::showMessageBox(
        nullptr, {QMessageBox::Critical, Title, escapedErrorText(error), {QStringLiteral("OK")}});
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException(std::current_exception());
        return true;
    }
}
