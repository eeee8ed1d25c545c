#include "host/TwinScript.h"

#include "control/VornaZxCtrl.h"
#include "host/TwinWindow.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <functional>
#include <map>

namespace {

QString Escaped(QString text) {
    return text.replace(QLatin1String("\r"), QLatin1String("\\r"))
        .replace(QLatin1String("\n"), QLatin1String("\\n"));
}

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

bool CTwinScript::Run(const QString& script, const QString& outputFolder) {
    QObject::connect(m_window.Relay(), &CTwinRelay::TextCarried, m_window.Relay(),
                     [this](int from, const QString& text) {
                         Note((from == CTwinRelay::left ? "L>R " : "R>L ") + Escaped(text));
                         ++m_nCarried;
                     });
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        const QString name = CTwinRelay::SideName(static_cast<CTwinRelay::Side>(side));
        m_window.Ctrl(static_cast<CTwinRelay::Side>(side))
            ->SetMessageBoxHandler([this, name](const CString& text) {
                Note("# message box " + name + ": " + Escaped(text.ToQString()));
            });
    }
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        if (!Execute(line.split(QLatin1Char(' '), Qt::SkipEmptyParts), i + 1))
            return false;
    }
    return Relay() && WriteOutputs(outputFolder);
}

bool CTwinScript::Execute(const QStringList& words, int lineNumber) {
    const QString& verb = words[0];
    if (verb == QLatin1String("relay") && words.size() == 1)
        return Relay();
    const int side = words.size() >= 2 ? ParseSide(words[1]) : -1;
    if (side < 0) {
        m_strError = QStringLiteral("line %1: expected a statement and a side").arg(lineNumber);
        return false;
    }
    const auto which = static_cast<CTwinRelay::Side>(side);
    if (verb == QLatin1String("grant") && words.size() == 2) {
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
    if (verb == QLatin1String("call") && (words.size() == 3 || words.size() == 4))
        return CallMethod(side, words[2], words.size() == 4 ? words[3] : QString());
    m_strError = QStringLiteral("line %1: unknown statement \"%2\"").arg(lineNumber).arg(verb);
    return false;
}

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

bool CTwinScript::Relay() {
    if (m_window.Relay()->RunUntilIdle())
        return true;
    m_strError = QStringLiteral("the two sides did not come to rest");
    return false;
}

bool CTwinScript::WriteOutputs(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        m_strError = QStringLiteral("cannot make %1").arg(folder);
        return false;
    }
    const QDir dir(folder);
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        const auto which = static_cast<CTwinRelay::Side>(side);
        const QString path = dir.filePath(CTwinRelay::SideName(which) + ".png");
        if (!m_window.Ctrl(which)->grab().toImage().save(path, "PNG")) {
            m_strError = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    QFile log(dir.filePath(QStringLiteral("relay.log")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        m_strError = QStringLiteral("cannot write %1").arg(log.fileName());
        return false;
    }
    QTextStream out(&log);
    for (const QString& line : m_log)
        out << line << '\n';
    return true;
}
