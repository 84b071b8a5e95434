#pragma once
// The languages whose tokenizers are state machines of their own.
#include "highlighters/uSynGenericSyn.h"

#include <memory>

class TSynPHPSyn : public TSynCustomHighlighter {
    Q_OBJECT
public:
    TSynPHPSyn();
    bool IsIdentChar(QChar c) const override { return SynText::IsWordChar(c) || c == u'$'; }
    int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const override;

private:
    TKeywordTable m_keywords;
};

class TSynPerlSyn : public TSynCustomHighlighter {
    Q_OBJECT
public:
    TSynPerlSyn();
    bool IsIdentChar(QChar c) const override { return SynText::IsWordChar(c) || c == u'$' || c == u'@' || c == u'%'; }
    int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const override;

private:
    TKeywordTable m_keywords;
};

class TSynHTMLSyn : public TSynCustomHighlighter {
    Q_OBJECT
public:
    TSynHTMLSyn();
    bool IsIdentChar(QChar c) const override { return SynText::IsWordChar(c) || c == u'-'; }
    int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const override;

private:
    TKeywordTable m_tags;
};

class TSynXMLSyn : public TSynCustomHighlighter {
    Q_OBJECT
public:
    TSynXMLSyn();
    bool IsIdentChar(QChar c) const override { return SynText::IsWordChar(c) || c == u'-' || c == u':' || c == u'.'; }
    int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const override;
};

class TSynCssSyn : public TSynCustomHighlighter {
    Q_OBJECT
public:
    TSynCssSyn();
    bool IsIdentChar(QChar c) const override { return SynText::IsWordChar(c) || c == u'-'; }
    int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const override;
};

class TSynBatSyn : public TSynCustomHighlighter {
    Q_OBJECT
public:
    TSynBatSyn();
    int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const override;

private:
    TKeywordTable m_keywords;
};

class TSynIniSyn : public TSynCustomHighlighter {
    Q_OBJECT
public:
    TSynIniSyn();
    int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const override;
};

class TSynTeXSyn : public TSynCustomHighlighter {
    Q_OBJECT
public:
    TSynTeXSyn();
    int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const override;
};

class TSynFortranSyn : public TSynCustomHighlighter {
    Q_OBJECT
public:
    TSynFortranSyn();
    int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const override;

private:
    TKeywordTable m_keywords;
};

class TSynInnoSyn : public TSynCustomHighlighter {
    Q_OBJECT
public:
    TSynInnoSyn();
    int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const override;

private:
    TKeywordTable m_keywords;
    std::unique_ptr<TSynGenericSyn> m_code;  // the [Code] section is Pascal
    std::vector<int> m_codeAttr;             // Pascal attribute -> ours
};
