// Every tokenizer, from any range state: the first input byte picks the highlighter, the next four
// give the range the first line starts in, the rest is the text. Each line's runs must lie within
// the line, in order, and name styles the highlighter has.
#include "FuzzSupport.h"

#include "highlighters/udmHighlighters.h"
#include "highlighters/uSynMultiSyn.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    static TdmHighlighters *dm = new TdmHighlighters;
    static const std::vector<TSynCustomHighlighter *> all = [] {
        std::vector<TSynCustomHighlighter *> v;
        for (int i = 0; i < dm->Count(); ++i) v.push_back(dm->Entry(i)->Highlighter());
        v.push_back(dm->SynMultiHTMLSyn());
        v.push_back(dm->SynMultiPHPSyn());
        return v;
    }();
    if (size < 5) return 0;
    TSynCustomHighlighter *h = all[data[0] % all.size()];
    int range = 0;
    std::memcpy(&range, data + 1, 4);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 5), qsizetype(size - 5));
    const int styles = h->StyleCount();
    for (QStringView line : QStringView(text).split(u'\n')) {
        TSynTokenList tokens;
        range = h->TokenizeLine(line, range, tokens);
        int at = 0;
        for (const TSynToken &t : tokens) {
            fuzz::Check(t.Start >= at && t.Length > 0 && t.Start + t.Length <= line.size());
            fuzz::Check(t.Attribute >= -1 && t.Attribute < styles);
            at = t.Start + t.Length;
        }
    }
    return 0;
}
