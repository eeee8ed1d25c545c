// CRegistry: the small file-backed key/value store that stands in for the system registry.
// Keys are paths with '\' separators ("CLSID\{...}\InprocServer32"); each key holds named
// text values, the unnamed value under the empty name. The store is one JSON file,
// $VORNAZX_REGISTRY when set, else $XDG_CONFIG_HOME/vornazx/registry.json (or
// ~/.config/vornazx/registry.json).
#pragma once

#include "platform/String.h"

#include <map>
#include <vector>

class CRegistry {
public:
    // Opens the store at its usual place.
    CRegistry();
    explicit CRegistry(const CString& path);

    static CString DefaultPath();
    const CString& GetPath() const { return m_strPath; }
    // FALSE when the file exists but cannot be read as a store; Save then refuses to
    // overwrite it.
    BOOL IsValid() const { return m_bValid; }

    void SetValue(const CString& key, const CString& name, const CString& value);
    BOOL GetValue(const CString& key, const CString& name, CString& value) const;
    BOOL KeyExists(const CString& key) const;
    // Removes the key with all keys below it; FALSE when there was none.
    BOOL DeleteKey(const CString& key);
    // Keys at or below the given one, in order.
    std::vector<CString> KeysUnder(const CString& key) const;
    // Writes the store (atomically, readable by the user only); FALSE on failure.
    BOOL Save() const;

private:
    void Load();

    CString m_strPath;
    BOOL m_bValid = TRUE;
    std::map<CString, std::map<CString, CString>> m_keys;
};
