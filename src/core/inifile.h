#pragma once
// A small INI reader and writer: sections and keys are matched without regard to
// case, and writing one key leaves every other line of the file as it was.

#include <QString>
#include <QStringList>

class IniFile {
public:
    explicit IniFile(const QString& path);
    bool load(); // false when the file is missing or unreadable (empty then)
    QString value(const QString& section, const QString& key) const; // "" when absent
    void setValue(const QString& section, const QString& key, const QString& value);
    // Writes and flushes, making its folder when missing; false on failure. A private file
    // (it holds a password) is readable and writable by its owner only, from the moment it
    // is written.
    bool save(bool privado = false) const;
    QString path() const { return m_path; }

private:
    int sectionLine(const QString& section) const;
    int keyLine(int sectionStart, const QString& key) const;
    QString m_path;
    QStringList m_lines;
};

// The program's INI: its executable's path with the extension replaced by ".INI"
// (".INI" appended when the executable has none).
QString iniPathFor(const QString& executablePath);
