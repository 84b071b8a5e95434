// Template files (XML): any bytes parse to a template set or are refused with a message, never a
// crash and no outside entity reached; the selection list of a parsed set stays within it.
#include "FuzzSupport.h"

#include "core/uErrors.h"
#include "templates/uXMLTemplates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const TTemplateSet set = ParseTemplateSet(bytes, QStringLiteral("fuzz.xml"));
        const QVector<int> all = set.Entries(QString());
        fuzz::Check(all.size() == set.Templates.size());
        for (int i : all) fuzz::Check(i >= 0 && i < set.Templates.size());
        if (!set.Templates.isEmpty()) {
            const QString word = set.Templates.first().Shortcut.left(2);
            const TTemplateChoice choice = ChooseTemplates(set, word);
            for (int i : choice.Entries) fuzz::Check(i >= 0 && i < set.Templates.size());
        }
    } catch (const ETavlenError &) {
        // refused with the parser's message
    }
    return 0;
}
