// TEnhancedSynEdit: search and replace, line by line.
#include "editor/uEnhancedSynEdit.h"

#include "core/uErrors.h"
#include "resources/uMessages.h"

#include <QRegularExpression>

namespace {

struct THit {
    int Start = 0;  // 0-based index in the line
    int Length = 0;
    QString Replacement;
};

} // namespace

int TEnhancedSynEdit::SearchReplace(const QString &search, const QString &replace, int options)
{
    if (search.isEmpty()) return 0;
    const bool backwards = options & ssoBackwards;
    const bool doReplace = options & ssoReplace;
    bool replaceAll = options & ssoReplaceAll;
    bool prompt = options & ssoPrompt;
    const bool regex = m_searchEngine && m_searchEngine->RegularExpressions;
    QRegularExpression re;
    if (regex) {
        re.setPattern(search);
        if (!(options & ssoMatchCase)) re.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
        if (!re.isValid()) throw ETavlenError(FormatMsg(msg::BadRegularExpression, {re.errorString()}));
    }
    const Qt::CaseSensitivity cs = (options & ssoMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;

    // The scope: the block, or the text; from the caret unless the whole scope is searched.
    const int lineCount = m_lines.Count();
    if (lineCount == 0) return 0;
    TBufferCoord scopeBegin{1, 1};
    TBufferCoord scopeEnd{int(m_lines.Get(lineCount - 1).size()) + 1, lineCount};
    if ((options & ssoSelectedOnly) && SelAvail()) {
        scopeBegin = BlockBegin();
        scopeEnd = BlockEnd();
    }
    if (!(options & ssoEntireScope)) {
        const TBufferCoord caret = CaretXY();
        auto before = [](const TBufferCoord &a, const TBufferCoord &b) {
            return a.Line < b.Line || (a.Line == b.Line && a.Char < b.Char);
        };
        if (backwards) {
            const TBufferCoord from = SelAvail() ? BlockBegin() : caret;
            if (before(from, scopeEnd)) scopeEnd = from;
        } else {
            const TBufferCoord from = SelAvail() ? BlockEnd() : caret;
            if (before(scopeBegin, from)) scopeBegin = from;
        }
    }

    // The hits of one line between two 0-based indexes.
    auto hitsOf = [&](const QString &line, int from, int to) {
        QVector<THit> hits;
        int pos = from;
        while (pos <= to) {
            THit hit;
            if (regex) {
                const QRegularExpressionMatch m = re.match(line, pos);
                if (!m.hasMatch() || m.capturedEnd() > to) break;
                hit.Start = int(m.capturedStart());
                hit.Length = int(m.capturedLength());
                QString r = replace;
                for (int g = m.lastCapturedIndex(); g >= 0; --g) {
                    r.replace(QStringLiteral("\\%1").arg(g), m.captured(g));
                    r.replace(QStringLiteral("$%1").arg(g), m.captured(g));
                }
                hit.Replacement = r;
            } else {
                const qsizetype at = line.indexOf(search, pos, cs);
                if (at < 0 || at + search.size() > to) break;
                hit.Start = int(at);
                hit.Length = int(search.size());
                hit.Replacement = replace;
            }
            pos = hit.Start + std::max(1, hit.Length);
            if (options & ssoWholeWord) {
                const bool startOk = hit.Start == 0 || !IsWordChar(line[hit.Start - 1]);
                const int end = hit.Start + hit.Length;
                const bool endOk = end >= line.size() || !IsWordChar(line[end]);
                if (!startOk || !endOk) continue;
            }
            hits.push_back(hit);
        }
        return hits;
    };

    int count = 0;
    bool undoOpen = false;
    auto finish = [&] {
        if (undoOpen) EndUndoBlock();
        checkStatus();
        return count;
    };
    const int step = backwards ? -1 : 1;
    for (int y = backwards ? scopeEnd.Line : scopeBegin.Line; backwards ? y >= scopeBegin.Line : y <= scopeEnd.Line;
         y += step) {
        QString line = m_lines.Get(y - 1);
        const int from = y == scopeBegin.Line ? scopeBegin.Char - 1 : 0;
        const int to = y == scopeEnd.Line ? std::min<int>(scopeEnd.Char - 1, int(line.size())) : int(line.size());
        QVector<THit> hits = hitsOf(line, from, to);
        if (backwards) std::reverse(hits.begin(), hits.end());
        int shift = 0; // replacements earlier in this line move the later hits (forward only)
        for (const THit &hit : hits) {
            const int start = hit.Start + (backwards ? 0 : shift);
            const long s = PositionOf({start + 1, y});
            const long e = PositionOf({start + hit.Length + 1, y});
            if (m_selMode != smNormal) SetSelectionMode(smNormal);
            // Forward the caret ends the hit, backwards it starts it.
            backwards ? selectRange(e, s) : selectRange(s, e);
            if (!doReplace) {
                EnsureCursorPosVisible();
                ++count;
                return finish();
            }
            if (prompt && OnReplaceText) {
                int action = raReplace;
                OnReplaceText(*this, search, hit.Replacement, y, start + 1, action);
                if (action == raCancel) return finish();
                if (action == raSkip) {
                    if (!replaceAll) return finish();
                    continue;
                }
                if (action == raReplaceAll) {
                    replaceAll = true;
                    prompt = false;
                }
            }
            if (!undoOpen) {
                BeginUndoBlock();
                undoOpen = true;
            }
            const QByteArray bytes = hit.Replacement.toUtf8();
            SendScintilla(SCI_SETTARGETRANGE, s, e);
            SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
            selectRange(s + bytes.size(), s + bytes.size());
            shift += int(hit.Replacement.size()) - hit.Length;
            ++count;
            if (!replaceAll) return finish();
        }
    }
    return finish();
}
