#pragma once

#include <QApplication>
#include <QString>

// The application object: its title captions the error box, and every exception that escapes
// an event handler ends that handler and is shown here, since Qt lets none cross its event loop.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    static TApplication* instance();

    QString Title;

    // Asks the program to end; takes effect when the event loop starts or at once if it runs.
    void Terminate(int exitCode = 1);
    bool Terminated() const { return m_terminated; }
    int TerminateCode() const { return m_terminateCode; }

    // The error box for an exception that escaped: the title as caption, the text and a full stop.
    void ShowException(const std::exception_ptr& error);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool m_terminated = false;
    int m_terminateCode = 0;
};

// Runs one handler, showing what escapes it in the application's error box.
template <typename Handler> void runHandler(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        TApplication::instance()->ShowException(std::current_exception());
    }
}
