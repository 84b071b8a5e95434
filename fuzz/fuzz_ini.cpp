// INI files: any bytes load; every key reads; a value written back reads as it was written.
#include "FuzzSupport.h"

#include "core/uErrors.h"
#include "settings/uIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::ScratchFile(data, size, ".ini");
    TIniFile ini(path);
    ini.BeginUpdate(); // writes stay in memory: the round trip is checked on the parsed file
    for (const QString &section : ini.ReadSections()) {
        for (const QString &key : ini.ReadSection(section)) {
            const QString value = ini.ReadString(section, key, QString());
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadFloat(section, key, 0);
            (void)ini.ReadDateTime(section, key, 0);
            int n = 0;
            (void)TIniFile::ParseInteger(value, n);
        }
    }
    // The input's text as a value: what is written is what is read (line breaks become blanks).
    QString value = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, 200)));
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    ini.WriteString(QStringLiteral("Fuzz"), QStringLiteral("Value"), value);
    fuzz::Check(ini.ReadString(QStringLiteral("Fuzz"), QStringLiteral("Value"), QString()) == value);
    ini.AbandonUpdate();
    return 0;
}
