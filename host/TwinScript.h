// CTwinScript: the twin host's headless mode. A small text script drives the two controls,
// one statement a line ('#' starts a comment):
//   grant left|right                  pass the operating right to that side
//   call left|right <Method> [arg]    call an automation method; its result goes to the log
//   fullscreen left|right             switch the shared full screen from that side
//   switch left|right                 that side asks to pass the operating right
//   relay                             carry texts until both sides are idle
// When the script ends the relay runs until idle, and the host writes left.png, right.png
// and relay.log (every text carried, in order, with its direction) into the output folder.
#pragma once

#include <QString>
#include <QStringList>

class CTwinWindow;

class CTwinScript {
public:
    explicit CTwinScript(CTwinWindow& window) : m_window(window) {}

    // Runs the script and writes the outputs; false, with the reason in GetError, on a bad
    // statement, a relay that does not come to rest, or an output that cannot be written.
    bool Run(const QString& script, const QString& outputFolder);
    const QString& GetError() const { return m_strError; }
    const QStringList& GetLog() const { return m_log; }

private:
    bool Execute(const QStringList& words, int lineNumber);
    bool CallMethod(int side, const QString& method, const QString& argument);
    bool Relay();
    bool WriteOutputs(const QString& folder);
    void Note(const QString& line) { m_log << line; }

    CTwinWindow& m_window;
    QString m_strError;
    QStringList m_log;
    int m_nCarried = 0;
};
