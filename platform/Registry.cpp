/*
 * Holds keys and their named text values in a two-level map and exchanges it with a JSON file.
 * Construction loads the file once; after that, changes and lookups touch only the map, and
 * nothing reaches the disk until Save is called. Save rewrites the whole file from the map, so
 * changes written by another process since the load are not merged in.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

bool IsAtOrBelow(const CString& candidate, const CString& key) {
    if (candidate.GetLength() < key.GetLength() || candidate.Left(key.GetLength()) != key)
        return false;
    // The character after the prefix must be a separator: A\B lies below A, but AB does not.
    return candidate.GetLength() == key.GetLength() || candidate[key.GetLength()] == u'\\';
}

} // namespace

CRegistry::CRegistry() : CRegistry(DefaultPath()) {}

CRegistry::CRegistry(const CString& path) : m_strPath(path) {
    Load();
}

CString CRegistry::DefaultPath() {
    const QString overridden = qEnvironmentVariable("VORNAZX_REGISTRY");
    if (!overridden.isEmpty())
        return CString::FromQString(overridden);
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return CString::FromQString(base + QStringLiteral("/vornazx/registry.json"));
}

void CRegistry::Load() {
    QFile file(m_strPath.ToQString());
    // A store that does not exist yet counts as a valid empty one, so m_bValid stays TRUE and Save
    // can create it.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_bValid = FALSE;
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        m_bValid = FALSE;
        return;
    }
    const QJsonObject root = document.object();
    for (auto key = root.begin(); key != root.end(); ++key) {
        // Indexing creates the key even if no values follow, so a key without values survives
        // loading and saving.
        auto& values = m_keys[CString::FromQString(key.key())];
        const QJsonObject named = key.value().toObject();
        for (auto value = named.begin(); value != named.end(); ++value)
            values[CString::FromQString(value.key())] =
                CString::FromQString(value.value().toString());
    }
}

void CRegistry::SetValue(const CString& key, const CString& name, const CString& value) {
    m_keys[key][name] = value;
}

BOOL CRegistry::GetValue(const CString& key, const CString& name, CString& value) const {
    const auto found = m_keys.find(key);
    if (found == m_keys.end())
        return FALSE;
    const auto named = found->second.find(name);
    if (named == found->second.end())
        return FALSE;
    value = named->second;
    return TRUE;
}

BOOL CRegistry::KeyExists(const CString& key) const {
    return m_keys.count(key) ? TRUE : FALSE;
}

BOOL CRegistry::DeleteKey(const CString& key) {
    const auto removed =
        std::erase_if(m_keys, [&key](const auto& entry) { return IsAtOrBelow(entry.first, key); });
    return removed ? TRUE : FALSE;
}

std::vector<CString> CRegistry::KeysUnder(const CString& key) const {
    std::vector<CString> keys;
    for (const auto& entry : m_keys) {
        if (IsAtOrBelow(entry.first, key))
            keys.push_back(entry.first);
    }
    return keys;
}

BOOL CRegistry::Save() const {
    if (!m_bValid)
        return FALSE;
    QJsonObject root;
    for (const auto& [key, values] : m_keys) {
        QJsonObject named;
        for (const auto& [name, value] : values)
            named.insert(name.ToQString(), value.ToQString());
        root.insert(key.ToQString(), named);
    }
    const QString path = m_strPath.ToQString();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return FALSE;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FALSE;
    // Access is narrowed before any content is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QSaveFile remembers a failed write and makes commit fail, so the result needs no check here.
    // Until commit succeeds the old file stays in place.
    file.write(QJsonDocument(root).toJson());
    return file.commit() ? TRUE : FALSE;
}
