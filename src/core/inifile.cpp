/*
 * Edits an INI file as a list of its lines, so comments, blank lines and the order of entries
 * survive a save. load reads the whole file as UTF-8 and strips line endings. value and setValue
 * find sections and keys by trimmed, case-insensitive matches. save writes everything back through
 * QSaveFile, which replaces the file only on commit. iniPathFor names the ".INI" file beside an
 * executable.
 */
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

IniFile::IniFile(const QString& path) : m_path(path) {}

bool IniFile::load()
{
    m_lines.clear();
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString text = QString::fromUtf8(f.readAll());
    m_lines = text.split(u'\n');
    // The empty piece after a final newline is dropped, so the newline that save appends does not
    // add a blank line on each round trip.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    for (QString& l : m_lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return true;
}

int IniFile::sectionLine(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']')
            && t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::keyLine(int sectionStart, const QString& key) const
{
    for (int i = sectionStart + 1; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (t.startsWith(u'['))
            break;
        const qsizetype eq = t.indexOf(u'=');
        // A key line needs a non-empty name before '=' and must not start with ';'. The scan stops
        // at the next section header.
        if (eq > 0 && !t.startsWith(u';') && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key) const
{
    const int s = sectionLine(section);
    if (s < 0)
        return QString();
    const int k = keyLine(s, key);
    if (k < 0)
        return QString();
    const QString& l = m_lines[k];
    // The value is everything after the first '=', trimmed, so a value that itself contains '=' is
    // kept whole.
    return l.mid(l.indexOf(u'=') + 1).trimmed();
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString line = key + u'=' + value;
    int s = sectionLine(section);
    // A missing section is appended at the end, after one blank line when the file's last line has
    // text.
    if (s < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << u'[' + section + u']' << line;
        return;
    }
    const int k = keyLine(s, key);
    if (k >= 0) {
        m_lines[k] = line;
        return;
    }
    // After the section's last non-blank line.
    int at = s + 1;
    for (int i = s + 1; i < m_lines.size() && !m_lines[i].trimmed().startsWith(u'['); ++i)
        if (!m_lines[i].trimmed().isEmpty())
            at = i + 1;
    m_lines.insert(at, line);
}

bool IniFile::save(bool privado) const
{
    // the user's configuration folder may not exist yet
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // With privado, the file is made owner-only before any data is written; a failure there
    // abandons the save.
    if (privado && !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    f.write((m_lines.join(u'\n') + u'\n').toUtf8());
    return f.commit();
}

QString iniPathFor(const QString& executablePath)
{
    const QFileInfo fi(executablePath);
    const QString name = fi.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Requiring dot > 0 keeps a name that starts with a dot whole: "prog.exe" gives "prog.INI",
    // and ".x" gives ".x.INI".
    const QString base = dot > 0 ? name.left(dot) : name;
    return fi.dir().filePath(base + QStringLiteral(".INI"));
}
