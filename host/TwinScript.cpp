/*
 * Runs a test script of one-line statements against two controls joined by a relay, and logs the
 * texts that pass between them. Run installs handlers and watch timers, then feeds the lines one
 * by one to Execute, or a whole press-to-release block to Gesture, and CheckAnswer follows each.
 * Input statements send Qt events to the widgets. Menus and dialogs open in nested loops inside a
 * later statement, so their answers are armed beforehand in per-side members, and failures found
 * there are stored until the statement returns. A failed statement ends the script, but the
 * closing relay, the pictures and the log still follow.
 */
#include "host/TwinScript.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/IkoCat.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/ColorGridDlg.h"
#include "frame/ContainerFrame.h"
#include "frame/FrameList.h"
#include "frame/GridPopupDlg.h"
#include "frame/IkoMain.h"
#include "frame/WsGraphList.h"
#include "frame/WsGraphTree.h"
#include "host/TwinCamera.h"
#include "host/TwinClipboard.h"
#include "host/TwinCompare.h"
#include "host/TwinEvents.h"
#include "host/TwinWebServer.h"
#include "host/TwinWindow.h"
#include "protocol/CommandTypes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <utility>

namespace {

// How long a side waits for a web page's load report behind a relay with latency.
constexpr int kLatencyPageLoadWaitMs = 2000;

// Keeps one logged text on one line, since GetLog splits the log at line feeds.
QString Escaped(QString text) {
    return text.replace(QLatin1String("\r"), QLatin1String("\\r"))
        .replace(QLatin1String("\n"), QLatin1String("\\n"));
}

// Notes whether a wheel event reaches a widget. The page window passes a wheel on to its view
// only when nothing holds the mouse: a pending placement or a held button eats it.
class WheelWatch : public QObject {
public:
    // Accepts null, for a side with no board view; Reached then stays false.
    explicit WheelWatch(QWidget* target) : m_target(target) {
        if (m_target)
            m_target->installEventFilter(this);
    }
    // The target may be destroyed while the event is being delivered. The QPointer is null by
    // then, and there is no filter left to remove.
    ~WheelWatch() override {
        if (m_target)
            m_target->removeEventFilter(this);
    }
    WheelWatch(const WheelWatch&) = delete;
    WheelWatch& operator=(const WheelWatch&) = delete;
    bool Reached() const { return m_bReached; }

protected:
    // Returns false so that the event goes on to its target: the watch only looks, and one wheel
    // event among others is enough to set the flag for good.
    bool eventFilter(QObject*, QEvent* event) override {
        m_bReached = m_bReached || event->type() == QEvent::Wheel;
        return false;
    }

private:
    QPointer<QWidget> m_target;
    bool m_bReached = false;
};

// The result doubles as the index into the per-side arrays (left 0, right 1); -1 stands for any
// other word. The match is case-sensitive, so "Left" names no side.
int ParseSide(const QString& word) {
    if (word == QLatin1String("left"))
        return CTwinRelay::left;
    if (word == QLatin1String("right"))
        return CTwinRelay::right;
    return -1;
}

using Method = std::function<QString(CVornaZxCtrl&, const QString&)>;

QString Short(short v) {
    return QString::number(v);
}

// The table behind the call statement, built once on first use. Each entry turns a text argument
// into the method's own type and the result back into text. Methods without a parameter ignore the
// argument. Numeric arguments go through toLong, which gives 0 for a text that is no number, so a
// mistyped SetEnable argument acts as SetEnable(0).
const std::map<QString, Method>& Methods() {
    static const std::map<QString, Method> methods = {
        {"SetEnable", [](CVornaZxCtrl& c,
                         const QString& a) { return QString::number(c.SetEnable(a.toLong())); }},
        {"IsEnableMode", [](CVornaZxCtrl& c, const QString&) { return Short(c.IsEnableMode()); }},
        {"HasNextMessage",
         [](CVornaZxCtrl& c, const QString&) { return Short(c.HasNextMessage()); }},
        {"GetNextMessage",
         [](CVornaZxCtrl& c, const QString&) { return c.GetNextMessage().ToQString(); }},
        {"PutMessage",
         [](CVornaZxCtrl& c, const QString& a) {
             return Short(c.PutMessage(CString::FromQString(a)));
         }},
        {"SetPackageSize",
         [](CVornaZxCtrl& c, const QString& a) { return Short(c.SetPackageSize(a.toLong())); }},
        {"GetPackageLength",
         [](CVornaZxCtrl& c, const QString&) { return c.GetPackageLength().ToQString(); }},
        {"GetNextPackage",
         [](CVornaZxCtrl& c, const QString&) { return c.GetNextPackage().ToQString(); }},
        {"PutPackageLength",
         [](CVornaZxCtrl& c, const QString& a) {
             c.PutPackageLength(CString::FromQString(a));
             // A method without a result yields an empty text, so its log entry ends after the
             // equals sign.
             return QString();
         }},
        {"PutPackage",
         [](CVornaZxCtrl& c, const QString& a) {
             return Short(c.PutPackage(CString::FromQString(a)));
         }},
        {"PackageFinish",
         [](CVornaZxCtrl& c, const QString&) {
             c.PackageFinish();
             return QString();
         }},
        {"AccelEditCut",
         [](CVornaZxCtrl& c, const QString&) {
             c.AccelEditCut();
             return QString();
         }},
        {"AccelEditCopy",
         [](CVornaZxCtrl& c, const QString&) {
             c.AccelEditCopy();
             return QString();
         }},
        {"AccelEditPaste",
         [](CVornaZxCtrl& c, const QString&) {
             c.AccelEditPaste();
             return QString();
         }},
        {"AccelEditUndo",
         [](CVornaZxCtrl& c, const QString&) {
             c.AccelEditUndo();
             return QString();
         }},
        {"AccelEditRedo",
         [](CVornaZxCtrl& c, const QString&) {
             c.AccelEditRedo();
             return QString();
         }},
        {"AccelEditSelectAll",
         [](CVornaZxCtrl& c, const QString&) {
             c.AccelEditSelectAll();
             return QString();
         }},
        {"AccelCharBold",
         [](CVornaZxCtrl& c, const QString&) {
             c.AccelCharBold();
             return QString();
         }},
        {"AccelCharItalic",
         [](CVornaZxCtrl& c, const QString&) {
             c.AccelCharItalic();
             return QString();
         }},
        {"AccelCharUnderline",
         [](CVornaZxCtrl& c, const QString&) {
             c.AccelCharUnderline();
             return QString();
         }},
        {"AccelCharLeft",
         [](CVornaZxCtrl& c, const QString&) {
             c.AccelCharLeft();
             return QString();
         }},
        {"AccelCharCenter",
         [](CVornaZxCtrl& c, const QString&) {
             c.AccelCharCenter();
             return QString();
         }},
        {"AccelCharRight",
         [](CVornaZxCtrl& c, const QString&) {
             c.AccelCharRight();
             return QString();
         }},
        {"GetVersion", [](CVornaZxCtrl& c, const QString&) { return c.GetVersion().ToQString(); }},
    };
    return methods;
}

} // namespace

// Only the reference is kept. The window must outlive the script, because the destructor still
// reaches the relay and both controls through it.
CTwinScript::CTwinScript(CTwinWindow& window) : m_window(window) {}

// The relay is the context object of both connections, so they would last as long as the relay
// does. Their lambdas capture this script and would run on a destroyed object if they were not
// ended here.
CTwinScript::~CTwinScript() {
    QObject::disconnect(m_carried);
    QObject::disconnect(m_dropped);
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        // The replacement captures nothing of the script, so a message box that comes after the
        // script is gone still has somewhere to go: the warning output.
        m_window.Ctrl(static_cast<CTwinRelay::Side>(side))
            ->SetMessageBoxHandler([](const CString& text) {
                qWarning("vornazx-twin: message box: %s", qPrintable(text.ToQString()));
            });
        m_window.Ctrl(static_cast<CTwinRelay::Side>(side))->SetOpenFileHandler(nullptr);
        m_window.Ctrl(static_cast<CTwinRelay::Side>(side))->SetChoiceHandler(nullptr);
        m_window.Ctrl(static_cast<CTwinRelay::Side>(side))->SetMenuHandler(nullptr);
    }
}

namespace {

// Searches depth first, in menu order, and returns the first entry whose data holds the id, or
// null. An action that opens a submenu is searched through but is never itself the match, since
// choosing it would only open the submenu.
QAction* FindMenuEntry(const QMenu& menu, UINT id) {
    for (QAction* action : menu.actions()) {
        if (const QMenu* sub = action->menu()) {
            if (QAction* found = FindMenuEntry(*sub, id))
                return found;
        } else if (!action->isSeparator() && action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

// A popup menu takes the entry a menu statement named, once; without one it is dismissed.
void CTwinScript::InstallMenuAnswers() {
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        const QString name = CTwinRelay::SideName(static_cast<CTwinRelay::Side>(side));
        m_window.Ctrl(static_cast<CTwinRelay::Side>(side))
            ->SetMenuHandler([this, side, name](QMenu& menu, const QPoint&) -> UINT {
                // Taken out before the entry is looked up, so the choice is used up even when the
                // lookup fails, and a second menu opened by the same statement is dismissed. Zero
                // means that nothing is armed, which is why Menu refuses the id 0.
                const UINT id = std::exchange(m_pendingMenus[side], 0U);
                if (id == 0) {
                    Note("# " + name + ": a menu opened and is dismissed");
                    return 0;
                }
                const QAction* entry = FindMenuEntry(menu, id);
                // A maybe-menu choice treats a missing entry and a disabled one alike: it leaves a
                // note in the log, dismisses the menu and lets the script go on.
                if ((!entry || !entry->isEnabled()) && m_bMenuLenient[side]) {
                    Note(QStringLiteral("# %1: the menu has no entry %2 to choose; dismissed")
                             .arg(name)
                             .arg(id));
                    return 0;
                }
                if (!entry || !entry->isEnabled()) {
                    // This runs deep inside the control's menu code, where the statement cannot be
                    // failed directly. The text waits here until CheckMenu turns it into the
                    // statement's failure.
                    m_strMenuError =
                        QStringLiteral("menu: the %1 menu has no entry %2%3")
                            .arg(name)
                            .arg(id)
                            .arg(entry ? QStringLiteral(" that can be chosen") : QString());
                    return 0;
                }
                Note(QStringLiteral("# %1 chooses %2 %3").arg(name).arg(id).arg(entry->text()));
                // Full sync follows the holder's scrolling from its next scroll on.
                if (id == kFullSyncId)
                    m_followedViews[side].clear();
                return id;
            });
    }
}

// Only arms the choice; the handler from InstallMenuAnswers uses it when a menu opens on that
// side. A second menu statement for the same side replaces an id still waiting there. Text that is
// no decimal number is refused, and so is 0, which marks an empty slot.
bool CTwinScript::Menu(int side, const QString& id, bool lenient) {
    bool ok = false;
    const UINT value = id.toUInt(&ok);
    if (!ok || value == 0)
        return Fail(QStringLiteral("menu: expected a decimal command id"));
    m_pendingMenus[side] = value;
    // CheckMenu compares this with the current line: the choice may stay unused on its own line,
    // but not after the next statement that arms nothing.
    m_nMenuLines[side] = m_nLine;
    m_bMenuLenient[side] = lenient;
    KeepArmed();
    return true;
}

// Statements that only prepare an answer (menu, answer) leave an earlier one waiting for the
// statement after them: a menu entry may open a dialog, and a dialog or menu may need both.
void CTwinScript::KeepArmed() {
    if (m_answer)
        m_nAnswerLine = m_nLine;
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        if (m_pendingMenus[side] != 0)
            m_nMenuLines[side] = m_nLine;
    }
}

// After each statement: a menu statement of an earlier line must have found its menu.
bool CTwinScript::CheckMenu() {
    // An error stored by the menu handler comes first. By then the handler has emptied its slot,
    // so the loop below could not report it.
    if (!m_strMenuError.isEmpty())
        return Fail(std::exchange(m_strMenuError, QString()));
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        // A choice still waiting on a later line than its own found no menu. It is removed in
        // either case, so that it cannot answer some menu further on; only a strict one fails the
        // script.
        if (m_pendingMenus[side] != 0 && m_nMenuLines[side] != m_nLine) {
            m_pendingMenus[side] = 0;
            if (m_bMenuLenient[side])
                continue;
            return Fail(
                QStringLiteral("menu: no menu opened after line %1").arg(m_nMenuLines[side]));
        }
    }
    return true;
}

// File dialogs take the file a file statement gave, once; questions are answered No.
void CTwinScript::InstallDialogAnswers() {
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        const QString name = CTwinRelay::SideName(static_cast<CTwinRelay::Side>(side));
        CVornaZxCtrl* ctrl = m_window.Ctrl(static_cast<CTwinRelay::Side>(side));
        ctrl->SetOpenFileHandler(
            [this, side, name](const CVornaZxCtrl::OpenFileRequest&, CString* path) {
                // The path is absolute already, as File resolved it. Empty means that no file
                // statement is waiting, and the dialog then ends as cancelled. The exchange
                // empties the slot, so a second dialog needs a file statement of its own.
                const QString file = std::exchange(m_pendingFiles[side], QString());
                Note(file.isEmpty() ? "# " + name + ": no file to open; the dialog is cancelled"
                                    : "# " + name + " opens " + QFileInfo(file).fileName());
                *path = CString::FromQString(file);
                return file.isEmpty() ? FALSE : TRUE;
            });
        // This handler has no armed answer to consult: the yes statement reaches only the question
        // handler below.
        ctrl->SetChoiceHandler([this, name](const CString& text) {
            Note("# question " + name + ": " + Escaped(text.ToQString()) + " -> No");
            return CVornaZxCtrl::Choice::no;
        });
        ctrl->SetQuestionHandler([this, side, name](const CString& text) {
            // One yes statement covers one question on its side. The flag stays set over any
            // number of statements until such a question comes, and unlike a menu choice it is not
            // checked for having been used.
            const bool yes = std::exchange(m_bYes[side], false);
            Note("# question " + name + ": " + Escaped(text.ToQString()) +
                 (yes ? " -> Yes" : " -> No"));
            return yes ? TRUE : FALSE;
        });
        ctrl->SetSaveFileHandler(
            [this, side, name](const CVornaZxCtrl::SaveFileRequest& request, CString* path) {
                // An empty name cancels the dialog. The name is used up here, so each save dialog
                // needs its own.
                const QString file = std::exchange(m_pendingSaves[side], QString());
                Note("# " + name + " " + request.title.ToQString() +
                     (file.isEmpty() ? QStringLiteral(": cancelled") : " -> " + file));
                // WriteOutputs makes this folder only at the end of the run, but the control is
                // about to write into it now.
                QDir().mkpath(m_strOutFolder);
                *path = CString::FromQString(QDir(m_strOutFolder).absoluteFilePath(file));
                return file.isEmpty() ? FALSE : TRUE;
            });
    }
}

// Resolves the name against the script's folder, not the working directory; an absolute path is
// kept as it is. Checking that the file exists here fails the script on the line with the wrong
// name instead of later, inside the dialog.
bool CTwinScript::File(int side, const QString& file) {
    const QString path = QDir(m_strScriptFolder).absoluteFilePath(file);
    if (!QFileInfo::exists(path))
        return Fail(QStringLiteral("file: %1 does not exist").arg(path));
    m_pendingFiles[side] = path;
    return true;
}

// Returns true only when the statements run, the closing relay and the writing of the outputs all
// succeeded. A script cut short by a require statement also counts as successful; m_strSkipped
// then tells the reason.
bool CTwinScript::Run(const QString& script, const QString& outputFolder) {
    m_carried =
        QObject::connect(m_window.Relay(), &CTwinRelay::TextCarried, m_window.Relay(),
                         [this](int from, const QString& text) {
                             Note((from == CTwinRelay::left ? "L>R " : "R>L ") + Escaped(text));
                             // Counts carried texts only. Relay compares the count between rounds
                             // to see whether a web page has caused new traffic, so a dropped text
                             // must not raise it.
                             ++m_nCarried;
                             NoteSent(from, text);
                         });
    m_dropped = QObject::connect(
        m_window.Relay(), &CTwinRelay::TextDropped, m_window.Relay(),
        [this](int from, const QString& text) {
            Note((from == CTwinRelay::left ? "# dropped L>R " : "# dropped R>L ") + Escaped(text));
            // A dropped text counts as sent as well: the side's own views have scrolled whether or
            // not the peer hears of it.
            NoteSent(from, text);
        });
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        const QString name = CTwinRelay::SideName(static_cast<CTwinRelay::Side>(side));
        m_window.Ctrl(static_cast<CTwinRelay::Side>(side))
            ->SetMessageBoxHandler([this, name](const CString& text) {
                Note("# message box " + name + ": " + Escaped(text.ToQString()));
            });
    }
    // The handlers come before the first statement, since any statement may open a dialog or a
    // menu. The save handler reads the output folder only when it is called, so it does not matter
    // that the folder is set a little later.
    InstallDialogAnswers();
    InstallMenuAnswers();
    WatchUnansweredDialogs();
    m_strOutFolder = outputFolder;
    QString text = script;
    // Must come before the text is split into lines, because it replaces the server's address
    // throughout the script.
    if (!ServeWebPages(&text))
        return false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool ok = true;
    // Ends at the first failed statement, or as soon as a require statement has set m_strSkipped.
    for (int i = 0; i < lines.size() && ok && m_strSkipped.isEmpty(); ++i) {
        const QString line = StatementOf(lines[i]);
        if (line.isEmpty())
            continue;
        // Lines are counted from 1 as an editor shows them, and blank and comment lines count too.
        m_nLine = i + 1;
        // Gives -1 unless a whole gesture starts here, and the line then runs as a single
        // statement.
        const int last = GestureEnd(lines, i);
        if (last > i) {
            ok = Gesture(lines, i, last) && CheckAnswer();
            // Lines first to last have run as one unit. For a gesture on indexes 4 to 6, i becomes
            // 6 and the loop goes on with 7.
            i = last;
            continue;
        }
        ok =
            Execute(line.split(QLatin1Char(' '), Qt::SkipEmptyParts), line, i + 1) && CheckAnswer();
    }
    // A leftover answer's timer would otherwise go on firing and could act on a dialog that opens
    // during the closing relay.
    m_answer.reset();
    // Relay stands on the left of the && so that it runs after a failed statement too; the
    // pictures and the log then show what both sides came to.
    ok = Relay() && ok;
    // The watch lasts through the closing relay, because a carried command may still open a dialog
    // there, and its modal loop would hold the run if nothing cancelled it.
    m_unansweredWatch.reset();
    // The pictures and the log are written also when the script failed.
    const QString error = m_strError;
    // WriteOutputs may put an error of its own into m_strError. The copy taken above is restored
    // afterwards, so the script's own error is the one reported.
    const bool written = WriteOutputs(outputFolder);
    if (!error.isEmpty())
        m_strError = error;
    return ok && written;
}

// The folder of a "serve" statement is served before the script runs, so that every statement
// can name the server's address as $WEB.
bool CTwinScript::ServeWebPages(QString* script) {
    // The multiline option lets the anchors match at each line, so the statement may stand
    // anywhere in the script, with a comment after it. The folder name cannot contain spaces.
    static const QRegularExpression serve(QStringLiteral("^\\s*serve\\s+(\\S+)\\s*(#.*)?$"),
                                          QRegularExpression::MultilineOption);
    // Takes the first match only. A script without one runs with no server, and $WEB stays in its
    // text unreplaced.
    const QRegularExpressionMatch match = serve.match(*script);
    if (!match.hasMatch())
        return true;
    m_pWebServer = std::make_unique<CTwinWebServer>();
    const QString folder = QDir(m_strScriptFolder).filePath(match.captured(1));
    // The folder is relative to the script's folder. No statement has run yet, so the message is
    // set directly, without a line number.
    if (!QFileInfo(folder).isDir() || !m_pWebServer->Serve(folder)) {
        m_strError = QStringLiteral("serve: cannot serve the folder %1").arg(folder);
        return false;
    }
    // A plain text replacement over the whole script: it also reaches comments and any longer word
    // that begins with $WEB.
    script->replace(QStringLiteral("$WEB"), m_pWebServer->Address());
    return true;
}

// Cuts at the first # wherever it stands, so "type left a#b" types only "a", and no statement can
// carry that character. Spaces at the end of a line are lost as well.
QString CTwinScript::StatementOf(const QString& line) {
    return line.section(QLatin1Char('#'), 0, 0).trimmed();
}

namespace {

// Runs of spaces count as one separator and leave no empty words. Tabs do not separate words.
QStringList WordsOf(const QString& statement) {
    return statement.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Returns the index of the "mouse SIDE up" line that closes a left press on the line first, or -1.
// Between the two only mouse and wheel statements of the same side may stand: with a "relay" or a
// move of the other side in between, the press is run alone and the lines after it one by one.
int CTwinScript::GestureEnd(const QStringList& lines, int first) {
    const QStringList press = WordsOf(StatementOf(lines[first]));
    if (press.size() < 3 || press[0] != QLatin1String("mouse") || press[2] != QLatin1String("down"))
        return -1;
    for (int i = first + 1; i < lines.size(); ++i) {
        const QStringList words = WordsOf(StatementOf(lines[i]));
        // Blank and comment lines neither end a gesture nor break it.
        if (words.isEmpty())
            continue;
        const bool pointer =
            words[0] == QLatin1String("mouse") || words[0] == QLatin1String("wheel");
        if (!pointer || words.size() < 3 || words[1] != press[1])
            return -1;
        if (words[0] == QLatin1String("mouse") && words[2] == QLatin1String("up"))
            return i;
    }
    return -1;
}

// The press is delivered first; the rest of the gesture follows from a timer, which fires
// also inside a nested loop that the press starts (the pen's capture), as a person's later
// moves would arrive there.
bool CTwinScript::Gesture(const QStringList& lines, int first, int last) {
    const QStringList press = WordsOf(StatementOf(lines[first]));
    const int side = ParseSide(press[1]);
    if (side < 0)
        return Fail(QStringLiteral("expected a statement and a side"));
    // Gesture calls Mouse directly, so the wait that Execute makes before a mouse statement has to
    // be made here. It is made once, before the press.
    WaitForWebPagesDrawn();
    bool restOk = true;
    bool done = false;
    // The lambda works on this method's local variables by reference. That holds because the
    // method does not return before done is set.
    QTimer::singleShot(0, m_window.Relay(), [&] {
        for (int i = first + 1; i <= last && restOk; ++i) {
            const QStringList words = WordsOf(StatementOf(lines[i]));
            if (words.isEmpty())
                continue;
            // Errors inside the gesture must name the line that caused them. After the gesture the
            // number is that of its last line, which CheckAnswer then compares with the lines of
            // armed answers.
            m_nLine = i + 1;
            restOk = words[0] == QLatin1String("mouse") ? Mouse(side, words) : Wheel(side, words);
        }
        done = true;
    });
    const bool pressOk = Mouse(side, press);
    // When the press returns at once, the timer has not fired yet and this loop lets it. When the
    // press ran a nested loop, the rest may be done already and the loop is skipped.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return pressOk && restOk;
}

// Picks the statement by its verb and number of words; the first match wins. The words have lost
// their spacing, so statements that take free text cut it from the line instead. Run skips empty
// lines, so there is at least one word. Statements without a side are tried first, before the
// second word is read as one.
bool CTwinScript::Execute(const QStringList& words, const QString& line, int lineNumber) {
    const QString& verb = words[0];
    if (verb == QLatin1String("relay") && words.size() == 1)
        return Relay();
    if (verb == QLatin1String("expect-same") && words.size() == 1)
        return ExpectSame(true);
    if (verb == QLatin1String("expect-same") && words.size() == 2 &&
        words[1] == QLatin1String("forms"))
        return ExpectSame(false);
    if (verb == QLatin1String("unrelayed") && words.size() >= 3)
        return Unrelayed(words, line, lineNumber);
    if (verb == QLatin1String("latency") && words.size() == 2 &&
        (words[1] == QLatin1String("on") || words[1] == QLatin1String("off"))) {
        const bool on = words[1] == QLatin1String("on");
        m_window.Relay()->SetLatency(on);
        // A relay with latency carries nothing while a side waits for a web page: the peer's
        // load report comes only at the next relay, so the wait ends soon instead of at its
        // minute.
        for (CTwinRelay::Side side : {CTwinRelay::left, CTwinRelay::right})
            m_window.Ctrl(side)->SetPageLoadWait(on ? kLatencyPageLoadWaitMs
                                                    : CVornaZxCtrl::kPageLoadWaitMs);
        return true;
    }
    if (verb == QLatin1String("clipboard") && words.size() >= 2) {
        // The argument is the rest of the line after the kind, spaces included.
        const qsizetype start = line.indexOf(words[1]) + words[1].size() + 1;
        const QString error = twin::PutOnClipboard(
            words[1], words.size() > 2 ? line.mid(start) : QString(), m_strScriptFolder);
        return error.isEmpty() ? true : Fail(error);
    }
    if (verb == QLatin1String("camera") && (words.size() == 2 || words.size() == 3))
        return Camera(words);
    if (verb == QLatin1String("require") && words.size() == 2)
        return Require(words[1]);
    if (verb == QLatin1String("serve") && words.size() == 2) {
        // The server is running already: ServeWebPages started it before the first statement. Here
        // its address is only noted in the log.
        Note(QStringLiteral("# pages of %1 served at %2").arg(words[1], m_pWebServer->Address()));
        return true;
    }
    if (verb == QLatin1String("window") && words.size() >= 2)
        return OpenWindow(line.mid(line.indexOf(words[1])));
    // From here on the second word must be a side, which also indexes the per-side arrays.
    const int side = words.size() >= 2 ? ParseSide(words[1]) : -1;
    if (side < 0) {
        m_strError = QStringLiteral("line %1: expected a statement and a side").arg(lineNumber);
        return false;
    }
    const auto which = static_cast<CTwinRelay::Side>(side);
    if (verb == QLatin1String("grant") && words.size() == 2) {
        // Switches both controls directly, not through the stream of texts, so the grant takes
        // effect ahead of texts still waiting to be carried.
        m_window.Relay()->GrantRight(which);
        m_window.UpdateStatus();
        return true;
    }
    if (verb == QLatin1String("fullscreen") && words.size() == 2) {
        m_window.Ctrl(which)->ToggleFullScreen();
        return true;
    }
    if (verb == QLatin1String("switch") && words.size() == 2) {
        m_window.Ctrl(which)->RequestControlSwitch();
        return true;
    }
    // The argument is a single word, so a text with spaces cannot be passed to a method this way.
    if (verb == QLatin1String("call") && (words.size() == 3 || words.size() == 4))
        return CallMethod(side, words[2], words.size() == 4 ? words[3] : QString());
    // Verb, side, action, X and Y make five words; ctrl and shift may add two more.
    if (verb == QLatin1String("mouse") && words.size() >= 5 && words.size() <= 7) {
        WaitForWebPagesDrawn();
        return Mouse(side, words);
    }
    if (verb == QLatin1String("wheel") && words.size() == 5)
        return Wheel(side, words);
    if (verb == QLatin1String("key") && words.size() >= 3 && words.size() <= 5) {
        WaitForWebPagesDrawn();
        return Key(side, words);
    }
    if (verb == QLatin1String("type") && words.size() >= 3) {
        // The text is the rest of the line after the side, spaces included.
        const qsizetype start = line.indexOf(words[1]) + words[1].size() + 1;
        // In "type left a b" the side stands at 5 and is 4 long, so the text starts at 10 and is
        // "a b". Exactly one space after the side is skipped; further ones are typed.
        return Type(side, line.mid(start));
    }
    if (verb == QLatin1String("compose") && words.size() >= 3) {
        const qsizetype start = line.indexOf(words[1]) + words[1].size() + 1;
        return Compose(side, line.mid(start));
    }
    if (verb == QLatin1String("command") && words.size() == 3)
        return Command(side, words[2]);
    if (verb == QLatin1String("gallery") && words.size() == 4)
        return Gallery(side, words[2], words[3]);
    if (verb == QLatin1String("format") && words.size() >= 4)
        return Format(side, words, line);
    if (verb == QLatin1String("save") && words.size() == 3)
        return Save(side, words[2]);
    if (verb == QLatin1String("answer") && words.size() >= 3)
        return Answer(side, words, false);
    if (verb == QLatin1String("maybe-answer") && words.size() >= 3)
        return Answer(side, words, true);
    if (verb == QLatin1String("file") && words.size() == 3)
        return File(side, words[2]);
    if (verb == QLatin1String("menu") && words.size() == 3)
        return Menu(side, words[2], false);
    if (verb == QLatin1String("maybe-menu") && words.size() == 3)
        return Menu(side, words[2], true);
    if (verb == QLatin1String("button") && (words.size() == 3 || words.size() == 4))
        return Button(side, words[2], words.size() == 4 ? words[3] : QString());
    if (verb == QLatin1String("save-as") && words.size() == 3)
        return SaveAs(side, words[2]);
    if (verb == QLatin1String("expect-caret-shown") && words.size() == 2)
        return ExpectCaretShown(side);
    if (verb == QLatin1String("yes") && words.size() == 2) {
        // Kept until the side's next question takes it, even if that comes many lines later.
        m_bYes[side] = true;
        return true;
    }
    // A known verb with the wrong number of words ends here too, since each test above checks
    // both.
    m_strError = QStringLiteral("line %1: unknown statement \"%2\"").arg(lineNumber).arg(verb);
    return false;
}

// Calls one method of the control by its exact name. What the method returns is only logged, as in
// "# left HasNextMessage = 0"; it does not decide whether the statement succeeds.
bool CTwinScript::CallMethod(int side, const QString& method, const QString& argument) {
    const auto found = Methods().find(method);
    if (found == Methods().end()) {
        m_strError = QStringLiteral("unknown method %1").arg(method);
        return false;
    }
    const auto which = static_cast<CTwinRelay::Side>(side);
    const QString result = found->second(*m_window.Ctrl(which), argument);
    Note(QStringLiteral("# %1 %2 = %3").arg(CTwinRelay::SideName(which), method, Escaped(result)));
    return true;
}

// Input on a web page takes effect in the engine's own time (a click on a link asks to
// navigate a little later): while a web page is shown, the relay is at rest only once the
// pages have drawn and that carried nothing new.
bool CTwinScript::Relay() {
    // Bounds a page that keeps causing traffic, such as one that navigates again and again; after
    // eight rounds the statement fails instead of going on for ever.
    constexpr int kMaxWebRounds = 8;
    int carried = -1;
    for (int round = 0; round < kMaxWebRounds; ++round) {
        if (!m_window.Relay()->RunUntilIdle())
            return Fail(QStringLiteral("the two sides did not come to rest"));
        // The start value -1 matches no count, so the first round cannot end here. If round one
        // brings the count to 5 and round two leaves it at 5, the pages caused nothing new while
        // they drew, and the sides are at rest.
        if (carried == m_nCarried)
            return true;
        carried = m_nCarried;
        // Without web pages to wait for, one idle relay is enough.
        if (!WaitForWebPagesDrawn())
            return true;
    }
    return Fail(QStringLiteral("the web pages did not come to rest"));
}

bool CTwinScript::Unrelayed(const QStringList& words, const QString& line, int lineNumber) {
    const int side = ParseSide(words[2]);
    if (side < 0)
        return Fail(QStringLiteral("unrelayed: expected a statement and a side"));
    // Everything sent earlier must be carried before the drop begins, or it would be lost along
    // with the texts of this statement.
    if (!Relay())
        return false;
    m_window.Relay()->SetDropFrom(side);
    const QString statement = line.mid(line.indexOf(words[1]));
    // The statement's texts leave the relay only when it runs, so it has to run while the drop is
    // still set. The inner statement gets the line from its own verb on, because it looks up its
    // arguments in there.
    const bool ok = Execute(words.mid(1), statement, lineNumber) && Relay();
    // Also reached when the statement failed; otherwise the closing relay would go on dropping
    // this side's texts.
    m_window.Relay()->SetDropFrom(-1);
    return ok;
}

// Returns false so that a caller can end with it in one return. It puts the current line in front
// of the reason and replaces any earlier error.
bool CTwinScript::Fail(const QString& reason) {
    m_strError = QStringLiteral("line %1: %2").arg(m_nLine).arg(reason);
    return false;
}

// May be null when the side shows no frame, so callers test the result before they use it.
CIkoMain* CTwinScript::Frame(int side) const {
    return m_window.Ctrl(static_cast<CTwinRelay::Side>(side))->GetActiveFrame();
}

namespace {

using twin::Deliver;

// Modifier words after the fixed arguments of a statement.
bool ParseModifiers(const QStringList& words, int first, Qt::KeyboardModifiers* modifiers) {
    // Adds to the flags the caller passes in. A word other than ctrl and shift makes the result
    // false, and the flags may then be partly set; the callers give up in that case.
    for (int i = first; i < words.size(); ++i) {
        if (words[i] == QLatin1String("ctrl"))
            *modifiers |= Qt::ControlModifier;
        else if (words[i] == QLatin1String("shift"))
            *modifiers |= Qt::ShiftModifier;
        else
            return false;
    }
    return true;
}

} // namespace

// Sends one mouse event to the side's active page window. X and Y are that window's own
// coordinates, not those of the whole control.
bool CTwinScript::Mouse(int side, const QStringList& words) {
    struct Action {
        QEvent::Type type;
        Qt::MouseButton button;
    };
    static const std::map<QString, Action> actions = {
        {"down", {QEvent::MouseButtonPress, Qt::LeftButton}},
        {"move", {QEvent::MouseMove, Qt::NoButton}},
        {"up", {QEvent::MouseButtonRelease, Qt::LeftButton}},
        {"dblclick", {QEvent::MouseButtonDblClick, Qt::LeftButton}},
        {"rdown", {QEvent::MouseButtonPress, Qt::RightButton}},
        {"rup", {QEvent::MouseButtonRelease, Qt::RightButton}},
    };
    const auto action = actions.find(words[2]);
    bool xOk = false;
    bool yOk = false;
    const int x = words[3].toInt(&xOk);
    const int y = words[4].toInt(&yOk);
    Qt::KeyboardModifiers modifiers;
    if (action == actions.end() || !xOk || !yOk || !ParseModifiers(words, 5, &modifiers))
        return Fail(QStringLiteral("mouse: expected down|move|up|dblclick|rdown|rup X Y "
                                   "[ctrl] [shift]"));
    CIkoMain* frame = Frame(side);
    QWidget* wnd = frame ? frame->GetActivePageWnd() : nullptr;
    if (!wnd)
        return Fail(QStringLiteral("mouse: the side shows no page window"));
    // Remembers the side's held buttons from one statement to the next, as each event must report
    // them. A left press sets the bit before its event is built, a move in between still carries
    // it, and the release clears it before its own event, which matches the state Qt reports.
    int& held = m_heldButtons[side];
    const Action a = action->second;
    if (a.type == QEvent::MouseButtonPress || a.type == QEvent::MouseButtonDblClick)
        held |= a.button;
    else if (a.type == QEvent::MouseButtonRelease)
        held &= ~a.button;
    const QPointF local(x, y);
    QMouseEvent event(a.type, local, wnd->mapToGlobal(local), a.button,
                      Qt::MouseButtons::fromInt(held), modifiers);
    // If the page window leaves a left-button or move event unaccepted, the statement fails only
    // on a side whose GetEnableMode is set. The other side may well ignore the mouse.
    Deliver(wnd, &event);
    // The page leaves a right button to the default handling unless it cancels a placement.
    if (!event.isAccepted() && a.button != Qt::RightButton &&
        m_window.Ctrl(static_cast<CTwinRelay::Side>(side))->GetEnableMode())
        return Fail(QStringLiteral("mouse %1: not supported yet (the page window did not take "
                                   "the event)")
                        .arg(words[2]));
    return true;
}

// DELTA is a Qt angle delta, in eighths of a degree: 120 is one notch of a common wheel, turned
// away from the user, and -120 one notch towards the user.
bool CTwinScript::Wheel(int side, const QStringList& words) {
    bool ok[3] = {false, false, false};
    const int delta = words[2].toInt(&ok[0]);
    const int x = words[3].toInt(&ok[1]);
    const int y = words[4].toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return Fail(QStringLiteral("wheel: expected DELTA X Y"));
    CIkoMain* frame = Frame(side);
    QWidget* wnd = frame ? frame->GetActivePageWnd() : nullptr;
    if (!wnd)
        return Fail(QStringLiteral("wheel: the side shows no page window"));
    const CWordView* view = m_window.Ctrl(static_cast<CTwinRelay::Side>(side))->GetActiveWordView();
    // Has to exist before the event is delivered. The event goes to the page window, and only this
    // filter tells whether the window passed it on to the view.
    const WheelWatch watch(view ? view->viewport() : nullptr);
    const QPointF local(x, y);
    // Carries the buttons held by earlier mouse statements, so a wheel inside a gesture arrives as
    // one turned with the button down.
    QWheelEvent event(local, wnd->mapToGlobal(local), QPoint(), QPoint(0, delta),
                      Qt::MouseButtons::fromInt(m_heldButtons[side]), Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    Deliver(wnd, &event);
    // A wheel that stops at the page window is no error; it just moved no view that would have to
    // be remembered.
    if (watch.Reached())
        NoteWheel(side);
    return true;
}

// The holder's wheel that reaches a board page's view scrolls that view on a follower in full
// sync to the same place; every other page keeps the position each side left it at, as nothing
// carries it. A wheel on a web page scrolls the web page, not a board page's view.
void CTwinScript::NoteWheel(int side) {
    CVornaZxCtrl* holder = m_window.Ctrl(static_cast<CTwinRelay::Side>(side));
    CWordView* view = holder->GetActiveWordView();
    if (!holder->GetEnableMode() || holder->GetActiveHtmlView() || !view)
        return;
    // The sides are 0 and 1, so this gives the peer.
    const int other = 1 - side;
    // The list belongs to the follower but holds the holder's views. Each view is entered once,
    // and the QPointer turns null when a view is closed.
    std::vector<QPointer<CWordView>>& followed = m_followedViews[other];
    if (m_window.Ctrl(static_cast<CTwinRelay::Side>(other))->IsFullSync() &&
        std::find(followed.begin(), followed.end(), view) == followed.end())
        followed.emplace_back(view);
}

// A side sends a vertical scroll only when one of its board views scrolls while it holds the
// right: by its wheel, or by itself (a press dragged to the window's edge, the caret kept in
// sight). Its views then move away from where its peer's wheel had put them, and in full sync
// it shows them there, not where the holder is, until the holder scrolls them again.
void CTwinScript::NoteSent(int side, const QString& text) {
    // A text that is no command gives -1 here, and so do package texts without the command prefix.
    // The list cleared is the sender's own, while NoteWheel fills the one of its peer.
    const int type = CTwinRelay::CommandTypeOf(text);
    if (type == cmdVScroll || type == cmdVScrollRatio)
        m_followedViews[side].clear();
}

// Sends a press and a release with both the key code and the text a keyboard would give. A single
// letter or digit is taken as the character, anything longer as the name of a Qt key.
bool CTwinScript::Key(int side, const QStringList& words) {
    Qt::KeyboardModifiers modifiers;
    if (!ParseModifiers(words, 3, &modifiers))
        return Fail(QStringLiteral("key: expected NAME [ctrl] [shift]"));
    const QString& name = words[2];
    int key = 0;
    QString text;
    // Restricted to ASCII, where the upper-case character's code equals the Qt key code.
    if (name.size() == 1 && name[0].isLetterOrNumber() && name[0].unicode() < 128) {
        const QChar upper = name[0].toUpper();
        key = upper.unicode();
        // Ctrl with a letter gives the control character: for C that is 67 - 65 + 1 = 3. Ctrl with
        // a digit gives no text.
        if (modifiers & Qt::ControlModifier)
            text = upper.isLetter() ? QString(QChar(upper.unicode() - u'A' + 1)) : QString();
        else
            text = modifiers & Qt::ShiftModifier ? QString(upper) : QString(name[0].toLower());
    } else {
        // "Back" is accepted beside Qt's own name Backspace.
        const QString keyName = name == QLatin1String("Back") ? QStringLiteral("Backspace") : name;
        bool found = false;
        // Looks the name up among Qt's key names, so "Return" finds Key_Return. Case matters:
        // "return" is unknown.
        key = QMetaEnum::fromType<Qt::Key>().keyToValue(("Key_" + keyName).toLatin1(), &found);
        if (!found)
            return Fail(QStringLiteral("key: unknown key %1").arg(name));
        // Only these named keys get a text; arrows, function keys and the like are sent with an
        // empty one.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            text = QStringLiteral("\r");
        else if (key == Qt::Key_Tab)
            text = QStringLiteral("\t");
        else if (key == Qt::Key_Space)
            text = QStringLiteral(" ");
    }
    // Keys go to the control itself, unlike mouse events, which go to the page window.
    QWidget* ctrl = m_window.Ctrl(static_cast<CTwinRelay::Side>(side));
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    Deliver(ctrl, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    Deliver(ctrl, &release);
    return true;
}

bool CTwinScript::Type(int side, const QString& text) {
    // Taken before the first key, for TookText to compare with the form afterwards.
    const QByteArray before = StoredFormOf(side);
    QWidget* ctrl = m_window.Ctrl(static_cast<CTwinRelay::Side>(side));
    // Goes by code points, not by UTF-16 units, so a character outside the basic plane arrives as
    // one key event whose text holds both surrogates.
    for (const uint code : text.toUcs4()) {
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        // The key code is 0: the receiver has only the text to go by, whatever keyboard layout
        // would produce it.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        Deliver(ctrl, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
        Deliver(ctrl, &release);
    }
    return TookText(side, text, before, QStringLiteral("type"));
}

// A side without a frame passes a null document on. Type and Compose compare two of these
// snapshots to see whether the page changed.
QByteArray CTwinScript::StoredFormOf(int side) const {
    CIkoMain* frame = Frame(side);
    return twin::StoredForm(frame ? frame->GetDocument() : nullptr);
}

// Fails when the stored form is unchanged although the text should have gone in. An unchanged page
// is no error on a side without the operating right, on a page with no active text block, or for
// an empty text.
bool CTwinScript::TookText(int side, const QString& text, const QByteArray& before,
                           const QString& verb) {
    CIkoMain* frame = Frame(side);
    CPageSet* pageSet = frame ? frame->GetActivePageSet() : nullptr;
    const bool takesText = m_window.Ctrl(static_cast<CTwinRelay::Side>(side))->GetEnableMode() &&
                           pageSet && pageSet->HasActiveTextBlock();
    // The stored form stands last in the condition, so it is built only when the other parts leave
    // the matter open.
    if (takesText && !text.isEmpty() && StoredFormOf(side) == before)
        return Fail(verb + QStringLiteral(": not supported yet (the page did not take the text)"));
    return true;
}

// An input method at work: it composes the text (the control shows nothing of it) and then
// gives it at once, as a pinyin method gives the Chinese chosen for what was typed.
bool CTwinScript::Compose(int side, const QString& text) {
    const QByteArray before = StoredFormOf(side);
    QWidget* ctrl = m_window.Ctrl(static_cast<CTwinRelay::Side>(side));
    QInputMethodEvent composing(text, {});
    Deliver(ctrl, &composing);
    // Its preedit text is empty, so the same event that commits the text also ends the
    // composition.
    QInputMethodEvent given;
    given.setCommitString(text);
    Deliver(ctrl, &given);
    return TookText(side, text, before, QStringLiteral("compose"));
}

bool CTwinScript::Command(int side, const QString& id) {
    bool ok = false;
    const UINT value = id.toUInt(&ok);
    CIkoMain* frame = Frame(side);
    if (!ok || !frame)
        return Fail(QStringLiteral("command: expected a decimal command id and a page"));
    frame->PostCommand(value);
    // The command is only posted above, so its events are run here. A dialog it opens then runs
    // and ends within this statement, which is where CheckAnswer expects an armed answer to be
    // used.
    QCoreApplication::processEvents();
    Note(QStringLiteral("# %1 command %2")
             .arg(CTwinRelay::SideName(static_cast<CTwinRelay::Side>(side)))
             .arg(value));
    return true;
}

namespace {

using twin::Click;

} // namespace

// Chooses a gallery cell as a user does, by clicking the group in the tree and then the cell in
// the list. Each click is checked by its effect, so a covered or misplaced target fails the
// statement instead of going unnoticed.
bool CTwinScript::Gallery(int side, const QString& group, const QString& index) {
    bool ok = false;
    const int cell = index.toInt(&ok);
    CIkoMain* frame = Frame(side);
    CIkoCat* cat = frame ? frame->GetCatView() : nullptr;
    CWsGraphList* list = cat ? cat->GetGalleryList() : nullptr;
    // A list implies a category view, so that pointer needs no test of its own here. The tree is
    // expected as the splitter's first widget.
    auto* tree = list ? dynamic_cast<CWsGraphTree*>(cat->GetGallerySplitter()->widget(0)) : nullptr;
    if (!ok || !tree)
        return Fail(QStringLiteral("gallery: expected a group and a cell index of a board page"));
    if (!frame->IsResourceDirShown())
        return Fail(QStringLiteral("gallery: the side pane is hidden"));
    QTreeWidgetItem* node = tree->FindNode(group);
    // Cells count from 0, so a group of 12 has the cells 0 to 11.
    CGraphGroup* shown = CWsGraphTree::GroupOf(node);
    if (!shown || cell < 0 || cell >= shown->GetCount())
        return Fail(QStringLiteral("gallery: no cell %1 in a group \"%2\"").arg(cell).arg(group));
    // An item under a collapsed parent has no visible rectangle, and there would be no point to
    // click.
    if (node->parent())
        node->parent()->setExpanded(true);
    // Scrolling comes before the rectangle is asked for, because that rectangle is relative to the
    // viewport and moves with the scrolling.
    tree->scrollToItem(node);
    Click(tree->viewport(), tree->visualItemRect(node).center());
    if (list->GetGroup() != shown)
        return Fail(QStringLiteral("gallery: the click on \"%1\" did not show it").arg(group));
    // Measured only after the group's click, since the layout is that of the group now shown, at
    // the present viewport width.
    const CRect rect = list->GetCellRect(cell, list->viewport()->width());
    QScrollBar* bar = list->verticalScrollBar();
    // With the bar at 100 and a viewport 200 high, a cell from 320 to 380 ends below 300, so the
    // bar is moved to 320.
    if (rect.top < bar->value() || rect.bottom > bar->value() + list->viewport()->height())
        bar->setValue(rect.top);
    // Read back after the move, because the bar may stop short of the wanted value at the end of
    // its range. If it did reach 320, the cell's centre at 350 is clicked at 30.
    const CPoint scroll = list->GetScrollPosition();
    Click(list->viewport(),
          QPoint(rect.CenterPoint().x - scroll.x, rect.CenterPoint().y - scroll.y));
    if (list->GetSelectedIndex() != cell)
        return Fail(
            QStringLiteral("gallery: cell %1 of \"%2\" cannot be clicked").arg(cell).arg(group));
    QCoreApplication::processEvents();
    Note(QStringLiteral("# %1 gallery %2 %3")
             .arg(CTwinRelay::SideName(static_cast<CTwinRelay::Side>(side)))
             .arg(group)
             .arg(cell));
    return true;
}

// Applies a format straight to the page set, not through the frame's commands and dialogs. Each
// branch checks its value first and changes the page only if it is valid; bad values and unknown
// formats share the one error at the end.
bool CTwinScript::Format(int side, const QStringList& words, const QString& line) {
    CVornaZxCtrl* ctrl = m_window.Ctrl(static_cast<CTwinRelay::Side>(side));
    CPageSet* pageSet = ctrl->GetBoardPageSet();
    if (!pageSet)
        return Fail(QStringLiteral("format: the side shows no board page"));
    // The frame's format commands are disabled on the side without the operating right.
    if (!ctrl->GetEnableMode()) {
        // Counts as success, so a script may try a format on either side and find the page
        // unchanged, as the disabled commands would leave it.
        Note(QStringLiteral("# format ignored: %1 does not hold the operating right")
                 .arg(CTwinRelay::SideName(static_cast<CTwinRelay::Side>(side))));
        return true;
    }
    const QString& what = words[2];
    const QString& value = words[3];
    bool ok = true;
    // Sets ok as a side effect, so the callers store the result first and test ok afterwards.
    const auto onOff = [&] {
        ok = value == QLatin1String("on") || value == QLatin1String("off");
        return value == QLatin1String("on") ? TRUE : FALSE;
    };
    // Returns the position of the value in the list, counted from 1. No match gives 0 and clears
    // ok.
    const auto pick = [&](std::initializer_list<const char*> names) {
        int index = 0;
        for (const char* name : names) {
            ++index;
            if (value == QLatin1String(name))
                return index;
        }
        ok = false;
        return 0;
    };
    if (what == QLatin1String("bold")) {
        const BOOL on = onOff();
        if (ok)
            pageSet->SetBold(on);
    } else if (what == QLatin1String("italic")) {
        const BOOL on = onOff();
        if (ok)
            pageSet->SetItalic(on);
    } else if (what == QLatin1String("underline")) {
        const int kind = value.toInt(&ok);
        ok = ok && kind >= 0 && kind <= 3;
        if (ok)
            pageSet->SetUnderline(kind);
    } else if (what == QLatin1String("color")) {
        // Read as hexadecimal and limited to 24 bits.
        const uint color = value.toUInt(&ok, 16);
        ok = ok && color <= 0xFFFFFF;
        if (ok)
            pageSet->SetTextColor(color);
    } else if (what == QLatin1String("align")) {
        // The alignment codes in the order left, right, centre, justify.
        const int alignment = pick({"left", "right", "center", "justify"});
        if (ok)
            pageSet->SetAlignment(static_cast<BYTE>(alignment));
    } else if (what == QLatin1String("spacing")) {
        const int kind = value.toInt(&ok);
        ok = ok && kind >= 1 && kind <= 5;
        if (ok)
            pageSet->SetLineSpacing(static_cast<BYTE>(kind));
    } else if (what == QLatin1String("valign")) {
        // The index 1, 2 or 3 becomes 16, 32 or 64. Without a match the index is 0 and the shift
        // count would be negative, so the shift is made only when ok holds.
        const int index = pick({"top", "center", "bottom"});
        if (ok)
            pageSet->SetVerticalAlignment(static_cast<BYTE>(16 << (index - 1)));
    } else if (what == QLatin1String("font") && words.size() >= 5) {
        const int size = value.toInt(&ok);
        ok = ok && size > 0 && size <= 0xFFFF;
        const CPageAttributes* attributes = pageSet->GetPageAttributes();
        if (ok) {
            // The face name is the rest of the line after the size, so it may contain spaces. In
            // "format left font 12 Times New Roman" the search starts at "font" and finds the size
            // at 17, and the name is what follows from 19 on, trimmed.
            const QString face =
                line.mid(line.indexOf(value, line.indexOf(what)) + value.size()).trimmed();
            // The call takes the whole character format at once, so the present bold, italic and
            // underline are handed back to it and only the face and size are new.
            pageSet->ApplyFontDialog(CString::FromQString(face), static_cast<WORD>(size),
                                     attributes->m_charFormat.m_bBold,
                                     attributes->m_charFormat.m_bItalic,
                                     attributes->m_charFormat.m_nUnderline);
        }
    } else if (what == QLatin1String("indent")) {
        // The frame's indent commands: the step, then the id for the peer to replay.
        const int step = pick({"more", "less"});
        if (ok) {
            pageSet->StepIndent(step == 1);
            ctrl->SendMenuCommand(step == 1 ? 34080 : 34081);
        }
    } else {
        ok = false;
    }
    if (!ok)
        return Fail(QStringLiteral("format: unknown format \"%1 %2\"").arg(what, value));
    return true;
}

// Writes the stored form as it is, local names included, while WriteStoredForms numbers them for
// comparison.
bool CTwinScript::Save(int side, const QString& file) {
    CIkoMain* frame = Frame(side);
    const QByteArray form = twin::StoredForm(frame ? frame->GetDocument() : nullptr);
    if (form.isEmpty())
        return Fail(QStringLiteral("save: the side shows no board page"));
    const QString path = QDir(m_strOutFolder).filePath(file);
    // The name may contain a subfolder, so the folder of the file itself is made.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(form) != form.size())
        return Fail(QStringLiteral("save: cannot write %1").arg(path));
    return true;
}

// Drawing every page is what makes a check dear on a long session; the stored forms alone show
// a caret, a selection or a format on one side only.
bool CTwinScript::ExpectSame(bool drawPages) {
    // Both sides must be at rest first; a text still on its way would show up as a difference.
    if (!Relay())
        return false;
    CFrameList* lists[2] = {m_window.Ctrl(CTwinRelay::left)->GetFrameList(),
                            m_window.Ctrl(CTwinRelay::right)->GetFrameList()};
    // Tested before the loop, which uses one index for both lists and so pairs the documents by
    // their place in the list.
    if (lists[0]->GetCount() != lists[1]->GetCount()) {
        WriteStoredForms();
        return Fail(QStringLiteral("expect-same: %1 documents on the left, %2 on the right")
                        .arg(lists[0]->GetCount())
                        .arg(lists[1]->GetCount()));
    }
    for (int i = 0; i < lists[0]->GetCount(); ++i) {
        CIkoDoc* left = lists[0]->GetAt(i)->GetDocument();
        CIkoDoc* right = lists[1]->GetAt(i)->GetDocument();
        twin::Difference difference =
            drawPages ? twin::CompareDocuments(left, right) : twin::CompareStoredForms(left, right);
        // Web addresses are compared only when the documents themselves are alike; the first
        // difference found ends the check.
        if (difference.what.isEmpty())
            difference = twin::CompareWebAddresses(lists[0]->GetAt(i), lists[1]->GetAt(i));
        if (difference.what.isEmpty())
            continue;
        // A negative page means a difference that belongs to no single page, and there are no
        // pictures to save. Pages count from 0 but file names from 1: page 2 of the first document
        // gives left-doc1-page3.png.
        if (difference.page >= 0) {
            QDir().mkpath(m_strOutFolder);
            const QString name =
                QStringLiteral("doc%1-page%2.png").arg(i + 1).arg(difference.page + 1);
            difference.left.save(QDir(m_strOutFolder).filePath("left-" + name), "PNG");
            difference.right.save(QDir(m_strOutFolder).filePath("right-" + name), "PNG");
        }
        // Written before the failure is returned, so the forms show the state in which the
        // difference was found.
        WriteStoredForms();
        return Fail(QStringLiteral("expect-same: document %1: %2").arg(i + 1).arg(difference.what));
    }
    // The quick check ends here and leaves out both the drawing and the comparison of the views.
    if (!drawPages) {
        Note(QStringLiteral("# expect-same forms: %1 documents alike").arg(lists[0]->GetCount()));
        return true;
    }
    if (!ExpectSameView())
        return false;
    int pages = 0;
    for (int i = 0; i < lists[0]->GetCount(); ++i)
        pages += twin::PageCount(lists[0]->GetAt(i)->GetDocument());
    Note(QStringLiteral("# expect-same: %1 documents alike").arg(lists[0]->GetCount()));
    Note(QStringLiteral("# pages compared: %1").arg(pages));
    return true;
}

// Every open document's stored form on both sides, for looking into a difference: the local
// names numbered as expect-same compares them.
void CTwinScript::WriteStoredForms() {
    QDir().mkpath(m_strOutFolder);
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        const auto which = static_cast<CTwinRelay::Side>(side);
        CFrameList* list = m_window.Ctrl(which)->GetFrameList();
        for (int i = 0; i < list->GetCount(); ++i) {
            QFile out(QDir(m_strOutFolder)
                          .filePath(QStringLiteral("%1-doc%2.form")
                                        .arg(CTwinRelay::SideName(which))
                                        .arg(i + 1)));
            CIkoDoc* document = list->GetAt(i)->GetDocument();
            // A file that cannot be opened is left out without an error: the forms only help to
            // look into a failure that the caller is about to report.
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(
                    twin::NumberLocalNames(twin::StoredForm(document), twin::ItemIds(document)));
        }
    }
}

// Writes one picture for each side and the log, and stops at the first of them that cannot be
// written.
bool CTwinScript::WriteOutputs(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        m_strError = QStringLiteral("cannot make %1").arg(folder);
        return false;
    }
    const QDir dir(folder);
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        const auto which = static_cast<CTwinRelay::Side>(side);
        // Brings the bars up to date first, so that the picture shows the state after the last
        // statement.
        if (CIkoMain* frame = Frame(side))
            frame->UpdateBars();
        const QString path = dir.filePath(CTwinRelay::SideName(which) + ".png");
        // In full screen the pages are shown in a window of their own.
        CVornaZxCtrl* ctrl = m_window.Ctrl(which);
        QWidget* shown = ctrl->IsFullScreen() && ctrl->GetContainerFrame()
                             ? static_cast<QWidget*>(ctrl->GetContainerFrame())
                             : ctrl;
        if (!shown->grab().toImage().save(path, "PNG")) {
            m_strError = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    QFile log(dir.filePath(QStringLiteral("relay.log")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        log.write(m_log) != m_log.size()) {
        m_strError = QStringLiteral("cannot write %1").arg(log.fileName());
        return false;
    }
    return true;
}

// The log's last line ends with a line feed, so the split leaves an empty piece at the end, which
// is dropped. An empty log gives one empty piece and thus an empty list.
QStringList CTwinScript::GetLog() const {
    QStringList lines = QString::fromUtf8(m_log).split(QLatin1Char('\n'));
    lines.removeLast();
    return lines;
}

namespace {

// The pickers draw their choices instead of holding controls: a colour or fill popup's cell or
// button (by control id) or a grid popup's cell (by the command it posts) is pressed and
// released where it is drawn. FALSE when the popup has no such choice.
bool ClickPickerChoice(QWidget* dialog, const QString& id) {
    bool ok = false;
    const UINT value = id.toUInt(&ok);
    CRect place;
    if (auto* picker = dynamic_cast<CColorGridDlg*>(dialog))
        place = picker->ItemRect(value);
    else if (auto* grid = dynamic_cast<CGridPopupDlg*>(dialog))
        place = grid->FindCommandCell(value);
    // An id that is no number was looked up as 0 above, so it has to be refused here whatever that
    // found.
    if (!ok || place.IsRectEmpty())
        return false;
    const QPointF at(place.CenterPoint().x, place.CenterPoint().y);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt reports the buttons as they are after the event: left is down at the press and up
        // again at the release.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, dialog->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        Deliver(dialog, &event);
    }
    return true;
}

// A list box line chosen by its index or its text, as a click on it chooses it.
bool ChooseListLine(QListWidget* list, const QString& value, bool lenient) {
    // A number is always read as an index, so a line whose text is itself a number can be chosen
    // only by its index. Other values must match a line's whole text; the first match is taken.
    bool ok = false;
    int row = value.toInt(&ok);
    if (!ok) {
        const QList<QListWidgetItem*> found = list->findItems(value, Qt::MatchExactly);
        row = found.isEmpty() ? -1 : list->row(found.first());
    } else if (lenient) {
        // In a list of 4 lines the value 9 becomes row 3. An empty list gives -1, and the lenient
        // answer then leaves it without a choice.
        row = std::min(row, list->count() - 1);
    }
    if (row < 0 || row >= list->count())
        return lenient;
    list->setCurrentRow(row);
    return true;
}

// One control of a modal dialog set as a user sets it: a combo box entry chosen, an edit's
// text replaced, a button clicked, a picker's choice clicked. FALSE when the dialog has no such
// control or entry; a lenient answer takes a list's last entry for one past its end and leaves
// out a control the dialog lacks.
bool SetDialogControl(QWidget* dialog, const QString& item, bool lenient) {
    // An item is either "ID", something to click, or "ID=VALUE", something to set. The id is the
    // child widget's object name.
    const QString id = item.section(QLatin1Char('='), 0, 0);
    if (!item.contains(QLatin1Char('='))) {
        auto* button = dialog->findChild<QAbstractButton*>(id);
        if (button)
            button->click();
        // The click may have closed the dialog, so the button is only compared with null here. The
        // drawn pickers are tried only when there is no such button.
        return button != nullptr || ClickPickerChoice(dialog, id) || lenient;
    }
    // Everything after the first equals sign is the value, so "5=a=b" sets control 5 to "a=b".
    const QString value = item.section(QLatin1Char('='), 1);
    if (auto* edit = dialog->findChild<QLineEdit*>(id)) {
        edit->setText(value);
        return true;
    }
    if (auto* list = dialog->findChild<QListWidget*>(id))
        return ChooseListLine(list, value, lenient);
    auto* combo = dialog->findChild<QComboBox*>(id);
    bool ok = false;
    // The value is tried as an index first, and as an entry's text only when it is no number.
    int index = value.toInt(&ok);
    // A combo box entry may also be named by its text.
    if (combo && !ok && combo->findText(value) >= 0) {
        index = combo->findText(value);
        ok = true;
    }
    if (combo && ok && lenient)
        index = std::min(index, combo->count() - 1);
    if (!combo || !ok || index < 0 || index >= combo->count())
        return lenient;
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
    // code listening for it needs it emitted by hand.
    emit combo->activated(index);
    return true;
}

// Whether a dialog was opened over a side's control: its parents lead to the control or, in
// full screen where the container is a window of its own, to the container or one of the
// control's frames.
bool BelongsTo(const QWidget* dialog, CVornaZxCtrl* ctrl) {
    CFrameList* frames = ctrl->GetFrameList();
    for (const QWidget* w = dialog; w; w = w->parentWidget()) {
        // w is never null inside the loop, so a control without a container frame cannot match by
        // accident.
        if (w == ctrl || w == ctrl->GetContainerFrame())
            return true;
        for (int i = 0; i < frames->GetCount(); ++i) {
            if (w == frames->GetAt(i))
                return true;
        }
    }
    return false;
}

} // namespace

// The dialog opens inside a later statement (a command, a click), in a modal loop of its own,
// so the answer waits for it on a timer, which also fires inside that loop.
bool CTwinScript::Answer(int side, const QStringList& words, bool lenient) {
    // One answer is kept for both sides together, so a second one is refused until the first has
    // met its dialog or been given up.
    if (m_answer)
        return Fail(QStringLiteral("answer: the previous answer found no dialog yet"));
    // Each word after the side is one item for SetDialogControl, so a value set this way cannot
    // contain spaces.
    const QStringList items = words.mid(2);
    m_bAnswerLenient = lenient;
    const QString name = CTwinRelay::SideName(static_cast<CTwinRelay::Side>(side));
    m_answer = std::make_unique<QTimer>();
    m_nAnswerLine = m_nLine;
    QObject::connect(m_answer.get(), &QTimer::timeout, m_window.Relay(), [this, side, items] {
        // No dialog yet: the timer repeats and looks again a millisecond later.
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        // Releasing it empties m_answer, which tells CheckAnswer that the dialog was found. The
        // timer is deleted later because this code runs inside its own timeout signal.
        m_answer.release()->deleteLater();
        if (BelongsTo(dialog, m_window.Ctrl(static_cast<CTwinRelay::Side>(side)))) {
            // Lets the watch for unanswered dialogs leave this one alone while it is still open
            // and ending by itself.
            m_pAnswered = dialog;
            return AnswerDialog(dialog, items);
        }
        // A dialog of the other side would wait for ever.
        m_strAnswerError = QStringLiteral("answer: the dialog opened on the other side");
        if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->reject();
    });
    m_answer->start(1);
    // A menu choice armed on an earlier line stays valid past this statement, for a command that
    // opens both a menu and a dialog.
    KeepArmed();
    Note(QStringLiteral("# %1 answers the next dialog%2: %3")
             .arg(name, lenient ? QStringLiteral(" if one opens") : QString(),
                  items.join(QLatin1Char(' '))));
    return true;
}

// Sets the dialog's controls and confirms it; a control it lacks cancels it and fails the
// script, so that a script never goes on with a choice it did not make. A popup ends itself
// when its choice is clicked; one still open without an OK button (a lenient answer left its
// choice out) is dismissed, as a click outside it would.
void CTwinScript::AnswerDialog(QWidget* dialog, const QStringList& items) {
    auto* modal = qobject_cast<QDialog*>(dialog);
    for (const QString& item : items) {
        // The items are set in the script's order. The first one that fails ends the work, and
        // rejecting the dialog ends its modal loop, so that the statement that opened it can
        // return and CheckAnswer can report the stored error.
        if (!SetDialogControl(dialog, item, m_bAnswerLenient)) {
            m_strAnswerError = QStringLiteral("answer: the dialog has no %1").arg(item);
            if (modal)
                modal->reject();
            return;
        }
    }
    // "1" is the OK button's id. It is looked up strictly, so that a dialog without one is noticed
    // even under a lenient answer. A dialog that is no longer visible has already ended through
    // one of its items.
    if (SetDialogControl(dialog, QStringLiteral("1"), false) || !modal || !modal->isVisible())
        return;
    // What is left has no OK button and is still open. A popup would wait for a click, so it is
    // dismissed; any other dialog is given time to end by itself.
    if (modal->windowType() == Qt::Popup)
        modal->reject();
    else
        AwaitDialogEnd(modal);
}

void CTwinScript::AwaitDialogEnd(QDialog* dialog) {
    constexpr int kDialogEndLimitMs = 10000;
    QPointer<QDialog> open(dialog);
    // The dialog is the timer's context, so the call is dropped if the dialog is destroyed first.
    // A hidden dialog counts as ended.
    QTimer::singleShot(kDialogEndLimitMs, dialog, [this, open] {
        if (!open || !open->isVisible())
            return;
        m_strAnswerError = QStringLiteral("answer: the dialog did not end by itself");
        open->reject();
    });
}

namespace {

// A dialog by its title, or by its class where it has none (the colour grids).
QString DialogName(const QWidget* dialog) {
    if (!dialog->windowTitle().isEmpty())
        return QStringLiteral("\"%1\"").arg(dialog->windowTitle());
    // QWidget is polymorphic, so typeid on the object gives the class the dialog really has.
    const char* mangled = typeid(*dialog).name();
    // The demangled name is allocated with malloc and must go back through free. On failure the
    // pointer is null and the mangled name is used instead.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr), &std::free);
    return QString::fromLatin1(name ? name.get() : mangled);
}

} // namespace

void CTwinScript::WatchUnansweredDialogs() {
    constexpr int kWatchIntervalMs = 50;
    // The timer fires inside a dialog's modal loop too, which is the only place where an
    // unanswered dialog can be noticed while it holds up the statement.
    m_unansweredWatch = std::make_unique<QTimer>();
    QObject::connect(m_unansweredWatch.get(), &QTimer::timeout, m_window.Relay(),
                     [this] { CheckUnansweredDialog(); });
    m_unansweredWatch->start(kWatchIntervalMs);
}

// A modal dialog (or popup) that no answer waits for, and that was not answered, is the
// script's fault: it is cancelled after the limit, and the script fails once the statement
// that opened it has returned.
void CTwinScript::CheckUnansweredDialog() {
    QWidget* dialog = QApplication::activeModalWidget();
    // A waiting answer takes the dialog itself, so the watch stands back. Forgetting the dialog
    // here makes the count start afresh if it is later seen without an answer.
    if (!dialog || m_answer || dialog == m_pAnswered) {
        m_pUnanswered = nullptr;
        return;
    }
    // The first sight of a dialog only starts the clock, and a different dialog starts it again,
    // so the limit applies to each dialog on its own.
    if (dialog != m_pUnanswered) {
        m_pUnanswered = dialog;
        m_unansweredClock.start();
        return;
    }
    if (!m_unansweredClock.hasExpired(m_nUnansweredLimitMs))
        return;
    m_pUnanswered = nullptr;
    // The name is taken before the dialog is closed. The error waits for CheckAnswer, which runs
    // once the statement holding the dialog has returned.
    m_strAnswerError = QStringLiteral("a dialog opened with no answer for it (%1); a script "
                                      "answers every dialog it opens")
                           .arg(DialogName(dialog));
    if (auto* modal = qobject_cast<QDialog*>(dialog))
        modal->reject();
    else
        dialog->close();
}

// With "none" both measures stay 0, and plugging in that empty size stands for having no camera.
// Otherwise both must be numbers for which FrameBytes gives a size other than 0.
bool CTwinScript::Camera(const QStringList& words) {
    bool wide = false;
    bool high = false;
    const int width = words.size() == 3 ? words[1].toInt(&wide) : 0;
    const int height = words.size() == 3 ? words[2].toInt(&high) : 0;
    const bool none = words.size() == 2 && words[1] == QLatin1String("none");
    if (!none && (!wide || !high || FrameBytes(CSize(width, height)) == 0))
        return Fail(QStringLiteral("camera: expected a width and a height, or none"));
    CTwinCamera::Plug(CSize(width, height));
    Note(none ? QStringLiteral("# no camera")
              : QStringLiteral("# camera of %1 x %2 pixels").arg(width).arg(height));
    return true;
}

// A missing tool is no failure: the statement succeeds and m_strSkipped makes Run stop before the
// next line. Only an unknown requirement fails.
bool CTwinScript::Require(const QString& what) {
    if (what != QLatin1String("slides"))
        return Fail(QStringLiteral("require: unknown requirement \"%1\"").arg(what));
    if (!CVornaZxCtrl::IsPowerPointAvailable())
        m_strSkipped = QStringLiteral("LibreOffice Impress (soffice) or poppler-utils "
                                      "(pdfinfo, pdftoppm) is not installed");
    return true;
}

// After each statement: an answer given on an earlier line must have found its dialog.
bool CTwinScript::CheckAnswer() {
    // The menu is checked first, so when both have gone wrong the menu's error is the one
    // reported.
    if (!CheckMenu())
        return false;
    // Set from a timer inside a modal loop, where the statement could not be failed, and cleared
    // here so that it is reported once.
    if (!m_strAnswerError.isEmpty()) {
        const QString reason = m_strAnswerError;
        m_strAnswerError.clear();
        return Fail(reason);
    }
    if (!m_answer || m_nAnswerLine == m_nLine)
        return true;
    // Destroying the timer first keeps an answer that missed its dialog from acting on a later
    // one.
    m_answer.reset();
    if (m_bAnswerLenient)
        return true;
    return Fail(QStringLiteral("answer: no dialog opened after line %1").arg(m_nAnswerLine));
}
