/*
 * Holds an INI file as a vector of sections, each holding a vector of entries. Case-insensitive
 * hash indexes map each name to its position plus one. parse and writeString go through sectionFor
 * and slotOf, so a repeated name reuses the first slot instead of creating a second one. Lookups
 * go through findSection and findEntry, and save writes the sections and entries in vector order.
 * Because the indexes hold positions, anything that removes sections must rebuild the section
 * index afterwards, as eraseSection does.
 */
#include "core/platform/IniFile.h"

#include "core/platform/AtomicSave.h"
#include "core/platform/Numbers.h"
#include "core/platform/TextFile.h"

#include <cstdint>

namespace talvero {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<int> parseHexDigits(QStringView digits)
{
    // Up to eight digits always fit the 32-bit accumulator. The final cast keeps the bit pattern,
    // so "FFFFFFFF" reads as -1.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        std::uint32_t d;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + d;
    }
    return static_cast<int>(value);
}

// The indexes hold a position plus one, so that the 0 of a slot just made
// for a name marks it as new; a later name that compares equal to an
// indexed one never takes its slot.
template <class Index>
std::size_t& slotOf(Index& index, const QString& name)
{
    // operator[] inserts a zero slot when the name is missing and returns a reference to it, so
    // the caller can fill in the new position.
    return index[typename Index::key_type{name}];
}

} // namespace

QString trimBlanks(QStringView text)
{
    return trimmedBlanks(text).toString();
}

QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit up to 0x20 counts as a blank, so tabs and other control characters are
    // trimmed along with spaces.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

std::size_t caseInsensitiveHash(QStringView text, std::size_t seed) noexcept
{
    std::size_t hash = seed;
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        char32_t code = c;
        // ASCII letters are folded directly. Any other code point goes through Unicode case
        // folding, so "Key" and "KEY" hash alike.
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                code = c + (u'a' - u'A');
        } else {
            // The comparison folds a surrogate pair as one code point.
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(units[i + 1]))
                code = QChar::surrogateToUcs4(c, units[++i]);
            code = QChar::toCaseFolded(code);
        }
        // The mixing depends on the running hash, so order matters: "ab" and "ba" hash
        // differently.
        hash ^= code + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
    }
    return hash;
}

bool IniFile::load(const QString& path, QString* error)
{
    // Clearing first leaves the contents empty when the read fails.
    clear();
    QString text;
    if (!readTextFile(path, TextFallback::Auto, &text, error))
        return false;
    parse(text);
    return true;
}

void IniFile::parse(const QString& text)
{
    clear();
    // An index, not a pointer: a new section may move the others.
    qsizetype current = -1;
    const QStringView all(text);
    const qsizetype n = all.size();
    // Empty lines are skipped, so every CR and LF may end a line.
    for (qsizetype start = 0; start < n;) {
        qsizetype end = start;
        while (end < n && all[end] != QLatin1Char('\r') && all[end] != QLatin1Char('\n'))
            ++end;
        const QStringView line = trimmedBlanks(all.sliced(start, end - start));
        // Skipping a single terminator means a CR LF pair leaves an empty line between them, which
        // the check below skips.
        start = end + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A section name that appears again maps to the existing section, so its keys are
            // merged into the first one.
            const Section& s = sectionFor(trimmedBlanks(line.sliced(1, line.size() - 2)).toString());
            current = &s - mSections.data();
            continue;
        }
        // Lines before the first section header have no section to go to and are dropped.
        if (current < 0)
            continue;
        Section& section = mSections[static_cast<std::size_t>(current)];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without "=" is stored as a non-key entry and is not indexed, so it is written
        // back but never looked up.
        if (eq < 0)
            addEntry(section, {line.toString(), QString(), false});
        else
            addEntry(section, {trimmedBlanks(line.first(eq)).toString(),
                               trimmedBlanks(line.sliced(eq + 1)).toString(), true});
    }
}

QStringList IniFile::lines() const
{
    QStringList out;
    for (const Section& s : mSections) {
        out.append(QLatin1Char('[') + s.name + QLatin1Char(']'));
        for (const Entry& e : s.entries)
            out.append(e.isKey ? e.key + QLatin1Char('=') + e.value : e.key);
        // Every section is followed by an empty line, the last one included.
        out.append(QString());
    }
    return out;
}

bool IniFile::save(const QString& path, QString* error) const
{
    // The lines of lines(), each ended by CR LF, converted in one piece.
    QString text;
    for (const Section& s : mSections) {
        text += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const Entry& e : s.entries) {
            text += e.key;
            if (e.isKey)
                text += QLatin1Char('=') + e.value;
            text += QLatin1String("\r\n");
        }
        text += QLatin1String("\r\n");
    }
    // The three bytes are the UTF-8 byte-order mark, placed before the encoded text.
    return saveBytesAtomic(path, QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8(), error);
}

void IniFile::clear()
{
    mSections.clear();
    mSectionIndex.clear();
}

void IniFile::eraseSection(const QString& section)
{
    // Positions after a removed section shift down, so the index has to be rebuilt rather than
    // patched.
    std::erase_if(mSections, [&](const Section& s) { return sameName(s.name, section); });
    rebuildSectionIndex();
}

void IniFile::rebuildSectionIndex()
{
    mSectionIndex.clear();
    for (std::size_t i = 0; i < mSections.size(); ++i) {
        std::size_t& slot = slotOf(mSectionIndex, mSections[i].name);
        // When section names repeat, the earliest position keeps the slot, which matches what
        // sectionFor would have chosen.
        if (slot == 0)
            slot = i + 1;
    }
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return value(section, key).has_value();
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section& s : mSections)
        out.append(s.name);
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = findSection(section)) {
        for (const Entry& e : s->entries) {
            if (e.isKey)
                out.append(e.key);
        }
    }
    return out;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    const Entry* e = findEntry(*s, key);
    if (!e)
        return std::nullopt;
    return e->value;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    return value(section, key).value_or(fallback);
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    const auto text = value(section, key);
    if (!text)
        return fallback;
    return parseInteger(*text).value_or(fallback);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    // The fallback becomes 1 or 0. Any non-zero number such as "2" reads true, and a value that is
    // not a number returns the fallback.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double fallback) const
{
    const auto text = value(section, key);
    if (!text)
        return fallback;
    return parseDouble(QStringView(*text)).value_or(fallback);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section& s = sectionFor(section);
    std::size_t& slot = slotOf(s.index, key);
    // The key text is replaced as well, so a save writes the letter case of the latest write. The
    // index still matches it because the comparison ignores case.
    if (slot != 0) {
        Entry& e = s.entries[slot - 1];
        e.key = key;
        e.value = value;
        return;
    }
    s.entries.push_back({key, value, true});
    // A new key's slot is its position plus one, that is the entry count after the push.
    slot = s.entries.size();
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value)
{
    writeString(section, key, formatFloatQ(value));
}

std::optional<int> IniFile::parseInteger(const QString& text)
{
    // The size check sends a bare "0x" to parseInt, which rejects it. "0x1F" gives 31, and "-0x1"
    // is not a hexadecimal form, so it is rejected.
    if (text.size() > 2 && (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))))
        return parseHexDigits(QStringView(text).sliced(2));
    return parseInt(QStringView(text));
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    const auto it = mSectionIndex.constFind(Name{name});
    // The index stores positions plus one, so one is subtracted to reach the vector element.
    return it == mSectionIndex.constEnd() ? nullptr : &mSections[*it - 1];
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

IniFile::Section& IniFile::sectionFor(const QString& name)
{
    std::size_t& slot = slotOf(mSectionIndex, name);
    if (slot == 0) {
        // The section is appended at the end of the file, and its slot becomes the new size.
        mSections.push_back({name, {}, {}});
        slot = mSections.size();
    }
    return mSections[slot - 1];
}

const IniFile::Entry* IniFile::findEntry(const Section& section, const QString& key)
{
    const auto it = section.index.constFind(Name{key});
    return it == section.index.constEnd() ? nullptr : &section.entries[*it - 1];
}

void IniFile::addEntry(Section& section, Entry entry)
{
    if (entry.isKey) {
        // In a parsed file that repeats a key, only the first occurrence is indexed. Later copies
        // are kept and saved but are never read, and writeString updates the first one.
        std::size_t& slot = slotOf(section.index, entry.key);
        if (slot == 0)
            slot = section.entries.size() + 1;
    }
    section.entries.push_back(std::move(entry));
}

} // namespace talvero
