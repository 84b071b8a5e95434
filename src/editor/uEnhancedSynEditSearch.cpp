// TEnhancedSynEdit: search and replace over the control's own bytes. The search engine finds the
// hits; a replace-all builds the new text of the whole range in one pass and puts it back in one
// change, because every single change of the control costs time in proportion to the document.
#include "editor/uEnhancedSynEdit.h"

#include "search/uTextSearch.h"

namespace {

using SB = QsciScintillaBase;

// The open undo group and suspended painting of one search-and-replace run.
class TReplaceRun {
public:
    explicit TReplaceRun(TEnhancedSynEdit &edit) : m_edit(edit) {}
    ~TReplaceRun()
    {
        if (m_undo) m_edit.EndUndoBlock();
        if (m_update) m_edit.EndUpdate();
    }
    void OpenUndo()
    {
        if (!m_undo) m_edit.BeginUndoBlock();
        m_undo = true;
    }
    void SuspendPainting()
    {
        if (!m_update) m_edit.BeginUpdate();
        m_update = true;
    }

private:
    TEnhancedSynEdit &m_edit;
    bool m_undo = false;
    bool m_update = false;
};

} // namespace

int TEnhancedSynEdit::SearchReplace(const QString &search, const QString &replace, int options, int *found)
{
    int foundCount = 0;
    if (found) *found = 0;
    if (search.isEmpty()) return 0;
    const bool backwards = options & ssoBackwards;
    TTextSearchOptions searchOptions;
    searchOptions.MatchCase = options & ssoMatchCase;
    searchOptions.WholeWord = options & ssoWholeWord;
    searchOptions.RegularExpression = m_searchEngine && m_searchEngine->RegularExpressions;
    const TTextSearch engine(search, searchOptions, [this](QChar c) { return IsWordChar(c); });

    // The scope: the block, or the text; from the caret unless the whole scope is searched.
    long lo = 0, hi = SendScintilla(SCI_GETLENGTH);
    if ((options & ssoSelectedOnly) && SelAvail()) {
        lo = PositionOf(BlockBegin());
        hi = PositionOf(BlockEnd());
    }
    if (!(options & ssoEntireScope)) {
        const long caret = SendScintilla(SCI_GETCURRENTPOS);
        if (backwards)
            hi = std::min(hi, SelAvail() ? PositionOf(BlockBegin()) : caret);
        else
            lo = std::max(lo, SelAvail() ? PositionOf(BlockEnd()) : caret);
    }
    auto findIn = [&](long from, long to) {
        const QByteArrayView text = Utf8TextView();
        return backwards ? engine.FindPrevious(text, from, to) : engine.FindNext(text, from, to);
    };
    // Forward the caret ends the hit, backwards it starts it.
    auto selectHit = [&](const TTextHit &hit) {
        if (m_selMode != smNormal) SetSelectionMode(smNormal);
        backwards ? selectRange(long(hit.End()), long(hit.Start)) : selectRange(long(hit.Start), long(hit.End()));
        EnsureCursorPosVisible();
    };

    if (!(options & ssoReplace)) {
        const auto hit = findIn(lo, hi);
        if (hit) {
            selectHit(*hit);
            foundCount = 1;
        }
        if (found) *found = foundCount;
        checkStatus();
        return foundCount;
    }

    bool replaceAll = options & ssoReplaceAll;
    bool prompt = (options & ssoPrompt) && bool(m_replaceText);
    int replaced = 0;
    {
        TReplaceRun run(*this);
        // Every hit from here on is replaced in one pass and one change of the text.
        auto replaceRest = [&](long from, long to) {
            QVector<qsizetype> positions;
            QVector<QPair<int, int>> marks; // bookmark number and column
            for (int n = 0; n < 10; ++n) {
                int x = 0, y = 0;
                if (!GetBookmark(n, x, y)) continue;
                marks.push_back({n, x});
                positions.push_back(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(y - 1)));
            }
            const TBulkReplacement bulk = engine.ReplaceAll(Utf8TextView(), from, to, replace, &positions);
            if (bulk.Count == 0) return;
            run.SuspendPainting();
            run.OpenUndo();
            SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(bulk.Start), static_cast<long>(bulk.End));
            SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bulk.Text.size()), bulk.Text.constData());
            // Lines inside the range were replaced: their bookmarks go back to their lines.
            for (int i = 0; i < marks.size(); ++i) {
                const int line = int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(positions[i]))) + 1;
                int x = 0, y = 0;
                if (!GetBookmark(marks[i].first, x, y) || y != line) SetBookmark(marks[i].first, marks[i].second, line);
            }
            selectRange(long(bulk.LastEnd), long(bulk.LastEnd));
            EnsureCursorPosVisible();
            foundCount += bulk.Count;
            replaced += bulk.Count;
        };
        for (;;) {
            if (replaceAll && !prompt) {
                replaceRest(lo, hi);
                break;
            }
            const auto hit = findIn(lo, hi);
            if (!hit) break;
            ++foundCount;
            const QByteArray with = engine.ReplacementFor(Utf8TextView(), *hit, replace);
            int action = raReplace;
            if (prompt) {
                selectHit(*hit);
                const TBufferCoord at = CoordOf(hit->Start);
                m_replaceText(*this, search, QString::fromUtf8(with), at.Line, at.Char, action);
                if (action == raCancel) break;
                if (action == raSkip) {
                    if (!replaceAll) break;
                    if (backwards)
                        hi = hit->Start - (hit->Length == 0 ? 1 : 0);
                    else
                        lo = hit->End() + (hit->Length == 0 ? 1 : 0);
                    continue;
                }
                if (action == raReplaceAll) {
                    replaceAll = true;
                    prompt = false;
                }
            }
            run.OpenUndo();
            SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(hit->Start), static_cast<long>(hit->End()));
            SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(with.size()), with.constData());
            const long after = hit->Start + with.size();
            selectRange(after, after);
            ++replaced;
            if (!replaceAll) break;
            if (backwards) {
                hi = hit->Start - (hit->Length == 0 ? 1 : 0);
            } else {
                lo = after + (hit->Length == 0 ? 1 : 0);
                hi += with.size() - hit->Length;
            }
        }
    }
    if (found) *found = foundCount;
    checkStatus();
    return replaced;
}
