// CTwinScript: the twin host's headless mode. A small text script drives the two controls,
// one statement a line ('#' starts a comment, so typed text cannot hold one):
//   grant left|right                  pass the operating right to that side
//   call left|right <Method> [arg]    call an automation method; its result goes to the log
//   fullscreen left|right             switch the shared full screen from that side
//   switch left|right                 that side asks to pass the operating right
//   relay                             carry texts until both sides are idle
//   latency on|off                    the relay's latency mode (host/TwinRelay.h): from
//                                     now on texts travel only at the next relay (or
//                                     expect-same), after the grants under way
//   mouse left|right ACTION X Y [ctrl] [shift]
//                                     a mouse event at pixel (X, Y) of the side's active page
//                                     window, delivered as a real one is; ACTION is down,
//                                     move, up, dblclick (left button) or rdown, rup (right)
//   wheel left|right DELTA X Y        a wheel event (120 a notch; negative scrolls down)
//   key left|right NAME [ctrl] [shift]
//                                     a key pressed and released on the side's control; NAME
//                                     is a letter, a digit or a Qt key name (Left, Return,
//                                     Delete, Back, PageDown, Home...)
//   type left|right TEXT              every character of the rest of the line (UTF-8, Chinese
//                                     included) typed as a character
//   command left|right ID             the frame command ID (decimal) posted to the side's
//                                     current frame as a toolbar or menu click posts it
//   gallery left|right GROUP INDEX    in the side pane (shown first with command 35101): a
//                                     click on the gallery group named GROUP ("基本形状"...),
//                                     then on its cell INDEX (from 0), scrolled into view
//   format left|right WHAT ...        a format applied to the side's current board page as
//                                     the frame's format commands apply it: bold on|off,
//                                     italic on|off, underline 0-3, color BBGGRR (hex),
//                                     align left|right|center|justify, spacing 1-5,
//                                     valign top|center|bottom, font SIZE FACE (twips, the
//                                     face is the rest of the line), indent more|less;
//                                     ignored on the side without the operating right, where
//                                     the frame's format commands are disabled
//   answer left|right ITEM...         the next modal dialog of that side is answered: each
//                                     ITEM is ID=INDEX (the combo box or list of that control
//                                     id takes the entry, as a user's choice; ID=TEXT names
//                                     the entry by its text), ID=TEXT (the edit of that id
//                                     holds TEXT, one word) or ID (the button
//                                     of that id is clicked; in the colour and fill popups
//                                     the cell or style button of that id, in a grid popup
//                                     the cell that posts command ID); then OK (id 1) is
//                                     clicked. A dialog without an OK button is left to end
//                                     itself (the camera dialog ends once the grabbed frame
//                                     is written), and cancelled, failing the script, when
//                                     it is still open after 10 seconds. The next statement
//                                     must open the dialog; a dialog without such a control
//                                     is cancelled and the script fails. A dialog that opens
//                                     with no answer for it is cancelled after a time limit
//                                     (10 s) and the script fails, naming the dialog
//   maybe-answer left|right ITEM...   as answer, for generated scripts: when the next
//                                     statement opens no dialog the answer lapses, an INDEX
//                                     past a list's end takes its last entry, a control
//                                     the dialog lacks is left out, and a popup left
//                                     without its choice is dismissed
//   file left|right FILE              the next file-open dialog of that side (the insert
//                                     picture command's) is answered with FILE, relative to
//                                     the script's folder; a dialog without one is cancelled.
//                                     A question with Yes, No and Cancel is answered No.
//   menu left|right ID                the next popup menu of that side (the page's context or
//                                     sync-mode menu, the document menu) chooses its entry ID
//                                     (decimal, in a submenu too); the next statement must open
//                                     the menu, and a menu without the entry, or with it greyed,
//                                     fails the script. A menu no statement answers is dismissed.
//                                     An answer and a menu statement may follow each other
//                                     (a menu entry that opens a dialog); both then wait for
//                                     the statement after them.
//   maybe-menu left|right ID          as menu, for generated scripts: when the next statement
//                                     opens no menu, or the menu has no such entry that can be
//                                     chosen, the menu is dismissed and the script goes on
//   button left|right ID [arrow]      a click on the button ID of the side's main toolbar or
//                                     shown pen panel, as a person clicks it (with arrow, on
//                                     a split button's drop-down part: the new-page button's
//                                     opens the document menu); a greyed or missing button
//                                     fails the script
//   save-as left|right FILE           the next save dialog of that side (an export's) is
//                                     answered with FILE in the output folder; without one it
//                                     is cancelled
//   yes left|right                    the next Yes/No question of that side (closing a
//                                     modified page) is answered Yes; others are answered No
//   window TITLE                      a window of the script's own, titled TITLE, opens on the
//                                     desktop, for the window capture's list to offer
//   camera WIDTH HEIGHT               plugs in a camera of our own for both sides (a fixed test
//                                     picture of that size, delivered as a device delivers
//                                     frames); "camera none" unplugs every camera
//   require slides                    the rest of the script is skipped (the host ends with
//                                     exit code 77) where presentations cannot be opened:
//                                     LibreOffice Impress or poppler-utils is not installed
//   serve FOLDER                      the files of FOLDER (relative to the script's folder)
//                                     are served on 127.0.0.1 by the host's own web server
//                                     (host/TwinWebServer.h) for the whole script, whichever
//                                     line the statement is on; every "$WEB" in the script
//                                     is its address (http://127.0.0.1:PORT)
//   save left|right FILE              the side's current document in its stored form (see
//                                     host/TwinCompare.h); a relative FILE is in the output
//                                     folder
//   expect-same                       relays, then compares every open document of the two
//                                     sides: stored forms byte for byte and pages drawn at
//                                     scale 1 pixel for pixel, which page each side shows and,
//                                     on a board page the holder has wheeled while the
//                                     follower is in full sync, the views' vertical scroll
//                                     positions (a page the holder has not wheeled since
//                                     stays where each side left it), and that the side
//                                     with the right shows no mark of the peer's pointer;
//                                     the script fails at the first
//                                     difference and writes the two differing pages and both
//                                     sides' stored forms (left-doc1.form, right-doc1.form...)
//   expect-same forms                 as expect-same, but compares only the stored forms and
//                                     the web addresses, drawing nothing: cheap enough for
//                                     a random session to check after an operation
//   expect-caret-shown left|right     the caret of the side's current board page lies in the
//                                     side's window: its row between the view's scroll
//                                     position and the view's height below it, as a person
//                                     who has just typed or moved the caret sees it
//   clipboard KIND [ARG]              another program puts something on the clipboard both
//                                     sides share: text TEXT, ansi TEXT (code page 936 only),
//                                     rtf FILE, image FILE, emf FILE, or clear (see
//                                     host/TwinClipboard.h)
//   unrelayed STATEMENT               test hook: runs the statement with every text its side
//                                     sends dropped by the relay, so that it happens on that
//                                     side only (a planted divergence)
// A press and the mouse and wheel statements of its side up to its release are one gesture:
// the later events arrive while the press is still being handled when it starts a capture
// (the pen and the eraser hold the mouse until the release), so they must follow each other
// without other statements between them.
// A mouse event that no window takes while the side holds the operating right, and typing
// that leaves the page unchanged although its text holds the caret, fail the script with
// "not supported yet". When the script ends (or fails) the relay runs until idle, and the host
// writes left.png, right.png and relay.log (every text carried, in order, with its direction)
// into the output folder.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class CIkoMain;
class CTwinWebServer;
class CTwinWindow;
class CWordView;
class QDialog;
class QWidget;

class CTwinScript {
public:
    explicit CTwinScript(CTwinWindow& window);
    // Lets go of the relay's signals and the controls' message boxes, which the window outlives.
    ~CTwinScript();
    CTwinScript(const CTwinScript&) = delete;
    CTwinScript& operator=(const CTwinScript&) = delete;

    // Runs the script and writes the outputs; false, with the reason in GetError, on a bad
    // statement, a failed expectation, a relay that does not come to rest, a dialog left
    // without an answer, or an output that cannot be written.
    bool Run(const QString& script, const QString& outputFolder);
    // How long a dialog no answer is for may stay open before the script fails (wall time: a
    // dialog waiting for its user takes no processor time).
    static constexpr int kUnansweredDialogLimitMs = 10000;
    void SetUnansweredDialogLimit(int milliseconds) { m_nUnansweredLimitMs = milliseconds; }
    // The folder that relative file names of the script start from (the working folder when
    // not set).
    void SetScriptFolder(const QString& folder) { m_strScriptFolder = folder; }
    const QString& GetError() const { return m_strError; }
    // Why the script was skipped by "require"; empty when it ran.
    const QString& GetSkipReason() const { return m_strSkipped; }
    // The exit code of a skipped script.
    static constexpr int kSkippedExitCode = 77;
    // The log's lines (relay.log): every text carried and what the script noted.
    QStringList GetLog() const;

private:
    static QString StatementOf(const QString& line);
    // A mouse press followed only by mouse and wheel statements of its side up to the release:
    // the line of the release, else -1. Such a gesture runs as one (see Gesture).
    static int GestureEnd(const QStringList& lines, int first);
    bool Gesture(const QStringList& lines, int first, int last);
    bool Execute(const QStringList& words, const QString& line, int lineNumber);
    bool CallMethod(int side, const QString& method, const QString& argument);
    // A person clicks a web page, or takes a link with the keyboard, once it shows: the
    // engine drops the input that reaches a page shown anew before it has drawn, and a page
    // shown before its load has finished (its wait ran out) has no links yet. Both sides' web
    // pages are waited for (a few seconds at most), since the peer replays the click
    // (TwinScriptPages.cpp). FALSE when neither side shows a web page.
    bool WaitForWebPagesDrawn();
    bool Mouse(int side, const QStringList& words);
    bool Wheel(int side, const QStringList& words);
    // Which views a follower in full sync must show scrolled as the holder's (ExpectSameView).
    void NoteWheel(int side);
    void NoteSent(int side, const QString& text);
    bool Key(int side, const QStringList& words);
    bool Type(int side, const QString& text);
    bool Compose(int side, const QString& text);
    // The side's current document in its stored form.
    QByteArray StoredFormOf(int side) const;
    // Fails when the side could type (it holds the right and its page an active text) and its
    // page was BEFORE and still is after TEXT was given to it.
    bool TookText(int side, const QString& text, const QByteArray& before, const QString& verb);
    bool Command(int side, const QString& id);
    bool Gallery(int side, const QString& group, const QString& index);
    bool Format(int side, const QStringList& words, const QString& line);
    bool Save(int side, const QString& file);
    bool Answer(int side, const QStringList& words, bool lenient);
    void AnswerDialog(QWidget* dialog, const QStringList& items);
    bool CheckAnswer();
    bool File(int side, const QString& file);
    void InstallDialogAnswers();
    void InstallMenuAnswers();
    bool Menu(int side, const QString& id, bool lenient);
    bool Camera(const QStringList& words);
    bool Require(const QString& what);
    bool ServeWebPages(QString* script);
    // A dialog without an OK button ends itself, or is cancelled after a while.
    void AwaitDialogEnd(QDialog* dialog);
    // Watches for a dialog that opened with no answer for it: it would wait for ever.
    void WatchUnansweredDialogs();
    void CheckUnansweredDialog();
    bool CheckMenu();
    void KeepArmed();
    bool ExpectSame(bool drawPages);
    // Both sides show the same page, and a follower in full sync shows it scrolled as the
    // holder of the right does (TwinScriptPages.cpp).
    bool ExpectSameView();
    bool ExpectCaretShown(int side);
    bool Button(int side, const QString& id, const QString& part);
    bool SaveAs(int side, const QString& file);
    bool OpenWindow(const QString& title);
    bool Unrelayed(const QStringList& words, const QString& line, int lineNumber);
    void WriteStoredForms();
    bool Relay();
    bool WriteOutputs(const QString& folder);
    bool Fail(const QString& reason);
    CIkoMain* Frame(int side) const;
    void Note(const QString& line) { m_log += line.toUtf8() + '\n'; }

    CTwinWindow& m_window;
    QString m_strError;
    QString m_strSkipped;
    QString m_strOutFolder;
    QString m_strScriptFolder;
    QString m_pendingFiles[2];
    QString m_pendingSaves[2];       // the file the next save dialog of a side takes
    bool m_bYes[2] = {false, false}; // the next Yes/No question of a side is answered Yes
    // For a side in full sync: the holder's board views it has wheeled since that side chose
    // full sync (and since that side last scrolled its own views with the right).
    std::vector<QPointer<CWordView>> m_followedViews[2];
    static constexpr unsigned kFullSyncId = 35130;
    std::vector<std::unique_ptr<QWidget>> m_windows; // windows of the script's own
    std::unique_ptr<CTwinWebServer> m_pWebServer;
    unsigned m_pendingMenus[2] = {0, 0}; // the entry the next menu of a side takes
    int m_nMenuLines[2] = {0, 0};
    bool m_bMenuLenient[2] = {false, false};
    QString m_strMenuError;
    // The log as relay.log holds it, in UTF-8: a long session carries millions of characters.
    QByteArray m_log;
    int m_nCarried = 0;
    int m_nLine = 0;
    int m_heldButtons[2] = {0, 0};
    std::unique_ptr<QTimer> m_answer; // waits for the dialog an answer is for
    std::unique_ptr<QTimer> m_unansweredWatch;
    QPointer<QWidget> m_pUnanswered; // the dialog open with no answer, for m_unansweredClock
    QElapsedTimer m_unansweredClock;
    QPointer<QWidget> m_pAnswered; // the dialog an answer was given to
    int m_nUnansweredLimitMs = kUnansweredDialogLimitMs;
    int m_nAnswerLine = 0;
    bool m_bAnswerLenient = false;
    QString m_strAnswerError;
    QMetaObject::Connection m_carried;
    QMetaObject::Connection m_dropped;
};
