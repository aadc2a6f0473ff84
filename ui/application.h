// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/window_font.h"

#include <QApplication>
#include <QString>
#include <QTranslator>
#include <memory>

class TTaskbarOwner;

// Constructed before the application object: a program that cannot open its display says so
// and exits with status 1, instead of Qt's abort with advice to reinstall. The platform stays
// the one Qt chooses (QT_QPA_PLATFORM, -platform, the build's default).
class TDisplayCheck {
protected:
    explicit TDisplayCheck(const char* program);
    void displayOpened();
};

// The application object: its title captions the error box, and every exception that escapes
// an event handler ends that handler and is shown here, since Qt lets none cross its event loop.
// The window needs none of it: under another QApplication (a test's QTEST_MAIN) the box takes
// Qt's application display name as caption and an end request quits Qt's event loop. On Windows
// its hidden window owns the program's windows, so that the taskbar button reads the title.
class TApplication : private TDisplayCheck, private TFontEngineChoice, public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    static TApplication* instance();

    QString Title;

    // Asks the program to end; takes effect when Run starts or at once if it runs.
    void Terminate(int exitCode = 1);
    bool terminated() const { return m_terminated; }
    int terminateCode() const { return m_terminateCode; }

    // The event loop, until an end request; the status it asked for. Run serves the request: none
    // is left over for a later loop, a box's loop included, as Qt's exit() would leave one.
    int Run();

    // The error box for an exception that escaped: the title as caption, the text and a full stop.
    void showException(const std::exception_ptr& error);

    bool notify(QObject* receiver, QEvent* event) override;

    // The file of Qt's own Russian texts (context menus, standard buttons) in use, or empty.
    QString qtTranslationsPath() const { return m_qtTranslator.filePath(); }

private:
    QTranslator m_qtTranslator;
    bool m_terminated = false;
    int m_terminateCode = 0;
    bool m_running = false;
#ifdef _WIN32
    std::unique_ptr<TTaskbarOwner> m_taskbarOwner;
#endif
};

// The error box for an exception that escaped, with any application object.
void showEscapedException(const std::exception_ptr& error);
// The end request, with any application object: TApplication::Terminate, or else Qt's exit,
// queued for the event loop.
void requestEnd(int exitCode);

// Runs one handler, showing what escapes it in the application's error box.
template <typename Handler> void runHandler(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        showEscapedException(std::current_exception());
    }
}
