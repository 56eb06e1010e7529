// An INI file held in memory: sections and keys keep the order in which they
// were first written, names match without regard to letter case, and a save
// writes UTF-8 with a byte-order mark and CR LF in one atomic replace.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace talvero {

// Removes blanks and control characters (code 32 and below) at both ends;
// other white space, such as the full-width space, belongs to the text.
QString trimBlanks(QStringView text);
// The same, as a view into the text.
QStringView trimmedBlanks(QStringView text);

// A hash of a text that agrees with its case-insensitive comparison: texts
// that compare equal without regard to case hash alike.
std::size_t caseInsensitiveHash(QStringView text, std::size_t seed = 0) noexcept;

class IniFile {
public:
    IniFile() = default;

    // Replaces the contents with the file's. A file without a byte-order mark
    // is read as UTF-8 when it is valid UTF-8, else as code page 932. False,
    // with a reason, when the file cannot be read or decoded; the contents
    // are then empty.
    [[nodiscard]] bool load(const QString& path, QString* error = nullptr);

    // Replaces the contents with the parsed text. Every line is trimmed of
    // blanks and control characters; empty lines, lines starting with ";"
    // and lines before the first section are skipped; a key line is split at
    // its first "=". A line of a section without "=" is kept as it stands.
    void parse(const QString& text);

    // Writes the whole file in one atomic replace, so a failure leaves the
    // old file as it was. False, with a reason, on failure.
    [[nodiscard]] bool save(const QString& path, QString* error = nullptr) const;

    // The file's lines as written: "[name]", the key lines, an empty line
    // after each section.
    QStringList lines() const;

    void clear();
    void eraseSection(const QString& section);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // The stored text of a key, or nothing when the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;

    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // Decimal, or hexadecimal after "0x"; the fallback when missing or not a number.
    int readInteger(const QString& section, const QString& key, int fallback) const;
    // An integer, any non-zero value being true; the fallback when missing or not a number.
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    // A number with "." as the decimal point; the fallback when missing or not a number.
    double readFloat(const QString& section, const QString& key, double fallback) const;

    // Replaces the value of an existing key in place; a new key goes to the
    // end of its section, a new section to the end of the file.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    // General form with up to 15 significant digits ("0.1", "17", "1E-7").
    void writeFloat(const QString& section, const QString& key, double value);

    // How an integer value is read: decimal, or hexadecimal after "0x" or
    // "0X" (up to eight digits, taken as a 32-bit pattern).
    static std::optional<int> parseInteger(const QString& text);

private:
    struct Entry {
        QString key;
        QString value;
        bool isKey = true; // false: a line without "=" kept as it stands
    };
    // A section or key name as the indexes hold it: equal to every name that
    // compares equal without regard to case.
    struct Name {
        explicit Name(const QString& name) : text(name), hash(caseInsensitiveHash(name)) {}
        QString text;
        std::size_t hash; // kept: the index compares a name at every step of a probe
        friend bool operator==(const Name& a, const Name& b)
        {
            return a.hash == b.hash && a.text.compare(b.text, Qt::CaseInsensitive) == 0;
        }
        friend std::size_t qHash(const Name& name, std::size_t seed) noexcept { return name.hash ^ seed; }
    };
    // Names are looked up through indexes, so that a file of many numbered
    // keys loads in linear time; an index holds the first entry of a name,
    // by its position plus one.
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<Name, std::size_t> index;
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    Section& sectionFor(const QString& name);
    static const Entry* findEntry(const Section& section, const QString& key);
    static void addEntry(Section& section, Entry entry);
    void rebuildSectionIndex();

    std::vector<Section> mSections;
    QHash<Name, std::size_t> mSectionIndex;
};

} // namespace talvero
