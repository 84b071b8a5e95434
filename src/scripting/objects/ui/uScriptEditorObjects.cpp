/*
 * Builds the script objects Editor, EditControl, Actions, Menu and SecretClass by registering
 * members, each with a dispatch id, a name, argument types and a lambda that calls into the
 * TScriptEditorHost. Editor's ActiveEdit re-points its single EditControl at the host's active
 * edit control on every read and hands back that same object, so a script's earlier reference
 * follows the newly active document. EditControl reaches its edit control only through
 * Edit(write), which raises a script error when none is set and, for writing members, when it is
 * read-only. Its Lines object reads and writes through TEditLineSource, and SelTextAsLines reads
 * through a snapshot refilled on each read. Actions and Menu only forward their arguments to the
 * host's TInterfaceClass.
 */
#include "scripting/objects/ui/uScriptEditorObjects.h"

#include "core/uErrors.h"
#include "editor/uEnhancedSynEdit.h"
#include "resources/uMessages.h"
#include "scripting/objects/ui/uInterfaceClass.h"
#include "ui/uActionList.h"

using A = TArgType;

namespace {
// Builds the error for a member whose program part is absent from the member's script name and the
// translated part name, e.g. "Editor.OpenProject" with the project tree part.
QString NotAvailable(const QString &member, const char *part)
{
    return FormatMsg(msg::PartNotAvailable, {member, Msg(part)});
}
} // namespace

// The default host members always throw, so a host without a project tree or an output page need
// not override them; the file name parameter goes unused.
bool TScriptEditorHost::OpenProject(const QString &)
{
    throw ETavlenError(NotAvailable(QStringLiteral("Editor.OpenProject"), msg::PartProjectTree));
}

bool TScriptEditorHost::LoadFileToOutputWindow(const QString &)
{
    throw ETavlenError(NotAvailable(QStringLiteral("Editor.LoadFileToOutputWindow"), msg::PartOutputPage));
}

// ---------------------------------------------------------------------------------------------
// TEditLineSource

QString TEditLineSource::Unusable(bool write) const
{
    // An empty result means the source is usable: a read needs a live edit control (the guarded
    // pointer turns null once it is destroyed), and a write also needs it not to be read-only.
    if (!m_edit) return Msg(msg::NoOpenedFile);
    if (write && m_edit->ReadOnly()) return Msg(msg::ReadOnlyFlag);
    return {};
}

int TEditLineSource::Count() const
{
    // A break at the very end ends the last line; it does not start an empty one.
    const TLines &lines = m_edit->Lines();
    const int n = lines.Count();
    // E.g. the text "a\nb\n" is stored as three lines, the last one empty, and counts as 2, the
    // same as "a\nb"; a document whose only line is empty counts as 0. Unlike Unusable, this
    // dereferences m_edit without checking it.
    return n > 0 && lines.Get(n - 1).isEmpty() ? n - 1 : n;
}

QString TEditLineSource::Get(int index) const
{
    // The index goes unchanged to the editor's lines; no range check is made here.
    return m_edit->Lines().Get(index);
}

QStringList TEditLineSource::All() const
{
    QStringList lines = m_edit->Lines().ToStringList();
    // Drops the same trailing empty line that Count leaves out, so All().size() always equals
    // Count().
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void TEditLineSource::Replace(const QStringList &lines)
{
    // One undoable change with the document's own line break, every line ended by one, an empty
    // last line too. SetText takes a break at the very end as the end of the last line, not as an
    // empty line: each line gets its break, and one more break ends the empty line the document
    // shows after them.
    m_edit->BeginUndoBlock();
    // E.g. ["a","b"] becomes "a\nb\n\n": a and b each ended by a break, then the break of the
    // empty last line. An empty list clears the document.
    m_edit->Lines().SetText(lines.isEmpty() ? QString() : lines.join(u'\n') + QStringLiteral("\n\n"));
    m_edit->EndUndoBlock();
}

QByteArray TEditLineSource::LineBreak() const
{
    // With no edit control this falls back to the Unix break, so callers still get a break without
    // a document.
    return TLines::LineBreak(m_edit ? m_edit->Lines().LineBreakStyle() : lbsUnix);
}

// ---------------------------------------------------------------------------------------------
// TEditControl

TEditControl::TEditControl(TScriptEditorHost &host)
    : TTavlenAutoObject(QStringLiteral("TEditControl")), m_host(host), m_lines(std::make_shared<TScriptLines>()),
      m_selLines(std::make_shared<TScriptLines>())
{
    // Each Lines object reads through a source held inside this control: Lines through the
    // document's line source, SelTextAsLines through the selection snapshot.
    m_lines->SetSource(&m_lineSource);
    m_selLines->SetSource(&m_selection);
    AddProperty(2, QStringLiteral("Lines"), A::Variant, [this] {
        // The result is discarded; the call only raises the no-file error before the shared Lines
        // object is handed out. Its source follows whatever edit control SetEdit last set.
        Edit(false);
        return scriptvalue::Object(m_lines);
    });
    // The getter only needs an open document, but the setter uses Edit(true), so a read-only
    // document refuses the replacement.
    AddProperty(5, QStringLiteral("SelText"), A::String, [this] { return QVariant(Edit(false).SelText()); },
                [this](const QVariant &v) { Edit(true).SetSelTextExternal(v.toString()); });
    AddProperty(6, QStringLiteral("ReadOnly"), A::Boolean, [this] { return QVariant(Edit(false).ReadOnly()); });
    AddProperty(7, QStringLiteral("Modified"), A::Boolean, [this] { return QVariant(Edit(false).Modified()); });
    AddMethod(8, QStringLiteral("SelectAll"), {}, [this](const QVariantList &) {
        TEnhancedSynEdit &edit = Edit(false);
        // Command gives null when the program has no such command; then the edit control selects
        // by itself.
        TAction *command = m_host.Command(QStringLiteral("actSelectAll"));
        // The window's command works on the current document; another document selects itself.
        if (command && m_host.ActiveEdit() == &edit) command->trigger();
        else edit.SelectAll();
    });
    AddProperty(1, QStringLiteral("FileName"), A::String, [this] { return QVariant(m_host.FileNameOf(&Edit(false))); });
    AddProperty(3, QStringLiteral("WordAtCursorPos"), A::String, [this] { return QVariant(Edit(false).WordAtCursor()); });
    AddMethod(4, QStringLiteral("BeginUpdate"), {}, [this](const QVariantList &) { Edit(false).BeginUpdateEx(); });
    AddMethod(9, QStringLiteral("EndUpdate"), {}, [this](const QVariantList &) {
        try {
            // An ETavlenError from EndUpdateEx is raised again through RaiseErrorIfTrue, so the
            // script receives an EScriptingException with the "TEditControl: " prefix.
            Edit(false).EndUpdateEx();
        } catch (const ETavlenError &e) {
            RaiseErrorIfTrue(true, e.Message());
        }
    });
    AddMethod(11, QStringLiteral("SetSelWord"), {}, [this](const QVariantList &) { Edit(false).SetSelWord(); });
    // Caret and block members use Edit(false): moving the caret or selection is allowed in a
    // read-only document.
    AddProperty(10, QStringLiteral("CaretX"), A::Int32, [this] { return QVariant(Edit(false).CaretX()); },
                [this](const QVariant &v) { Edit(false).SetCaretX(v.toInt()); });
    AddProperty(12, QStringLiteral("CaretY"), A::Int32, [this] { return QVariant(Edit(false).CaretY()); },
                [this](const QVariant &v) { Edit(false).SetCaretY(v.toInt()); });
    AddMethod(13, QStringLiteral("SetCaretXY"), {A::Int32, A::Int32},
              [this](const QVariantList &a) { Edit(false).SetCaretXY({a[0].toInt(), a[1].toInt()}); });
    AddMethod(14, QStringLiteral("SetBlockBegin"), {A::Int32, A::Int32},
              [this](const QVariantList &a) { Edit(false).SetBlockBegin({a[0].toInt(), a[1].toInt()}); });
    AddMethod(15, QStringLiteral("SetBlockEnd"), {A::Int32, A::Int32},
              [this](const QVariantList &a) { Edit(false).SetBlockEnd({a[0].toInt(), a[1].toInt()}); });
    AddFunction(16, QStringLiteral("GetHighlighter"), {}, A::String,
                [this](const QVariantList &) { return QVariant(m_host.HighlighterNameOf(&Edit(false))); });
    AddProperty(17, QStringLiteral("BlockBeginX"), A::Int32, [this] { return QVariant(Edit(false).BlockBegin().Char); });
    AddProperty(18, QStringLiteral("BlockBeginY"), A::Int32, [this] { return QVariant(Edit(false).BlockBegin().Line); });
    AddProperty(19, QStringLiteral("BlockEndX"), A::Int32, [this] { return QVariant(Edit(false).BlockEnd().Char); });
    AddProperty(20, QStringLiteral("BlockEndY"), A::Int32, [this] { return QVariant(Edit(false).BlockEnd().Line); });
    // Undo and Redo change the text, so they need a writable document, unlike CopyToClipboard.
    AddMethod(21, QStringLiteral("Undo"), {}, [this](const QVariantList &) { Edit(true).Undo(); });
    AddMethod(22, QStringLiteral("Redo"), {}, [this](const QVariantList &) { Edit(true).Redo(); });
    AddMethod(23, QStringLiteral("CopyToClipboard"), {}, [this](const QVariantList &) { Edit(false).CopyToClipboard(); });
    AddProperty(24, QStringLiteral("SelTextAsLines"), A::Variant, [this] {
        // One Lines object, refilled at every read: earlier results show the newest selection.
        m_selection.Lines = SplitScriptLines(Edit(false).SelText());
        m_selection.Break = TLines::LineBreak(Edit(false).Lines().LineBreakStyle());
        return scriptvalue::Object(m_selLines);
    });
    AddProperty(25, QStringLiteral("RightEdge"), A::Int32, [this] { return QVariant(Edit(false).RightEdge()); });
}

void TEditControl::SetEdit(TEnhancedSynEdit *edit)
{
    // The control and its line source are kept on the same edit control; both hold guarded
    // pointers that turn null when it is destroyed.
    m_edit = edit;
    m_lineSource.SetEdit(edit);
}

TEnhancedSynEdit &TEditControl::Edit(bool write)
{
    // Presence is checked first, so the read-only check never dereferences null: e.g. Undo with no
    // document reports NoOpenedFile, not ReadOnlyFlag.
    RaiseErrorIfTrue(!m_edit, Msg(msg::NoOpenedFile));
    RaiseErrorIfTrue(write && m_edit->ReadOnly(), Msg(msg::ReadOnlyFlag));
    return *m_edit;
}

// ---------------------------------------------------------------------------------------------
// TEditor

TEditor::TEditor(TScriptEditorHost &host)
    : TTavlenAutoObject(QStringLiteral("TEditor")), m_host(host), m_editControl(std::make_shared<TEditControl>(host))
{
    // Members are registered in any order; scripts find them by name, and the dispatch ids only
    // tell them apart.
    AddFunction(1, QStringLiteral("LoadFileToOutputWindow"), {A::String}, A::Boolean,
                [this](const QVariantList &a) { return QVariant(m_host.LoadFileToOutputWindow(a[0].toString())); });
    AddFunction(4, QStringLiteral("OpenFile"), {A::String}, A::Boolean,
                [this](const QVariantList &a) { return QVariant(m_host.OpenFile(a[0].toString())); });
    AddFunction(5, QStringLiteral("OpenProject"), {A::String}, A::Boolean,
                [this](const QVariantList &a) { return QVariant(m_host.OpenProject(a[0].toString())); });
    AddMethod(6, QStringLiteral("NewFile"), {}, [this](const QVariantList &) {
        // RequireCommand raises unless the command exists and is enabled, so the trigger below is
        // never reached with a null command.
        RequireCommand("NewFile", "actNew");
        m_host.Command(QStringLiteral("actNew"))->trigger();
    });
    AddMethod(7, QStringLiteral("OpenFileDlg"), {}, [this](const QVariantList &) {
        RequireCommand("OpenFileDlg", "actOpenFile");
        m_host.Command(QStringLiteral("actOpenFile"))->trigger();
    });
    AddMethod(8, QStringLiteral("OpenProjectDlg"), {}, [this](const QVariantList &) {
        // A missing command is tested first so it gets the "not available" message naming the
        // project tree, instead of RequireCommand's "not enabled" message.
        if (!m_host.Command(QStringLiteral("actOpenProject")))
            throw ETavlenError(NotAvailable(QStringLiteral("Editor.OpenProjectDlg"), msg::PartProjectTree));
        RequireCommand("OpenProjectDlg", "actOpenProject");
        m_host.Command(QStringLiteral("actOpenProject"))->trigger();
    });
    AddProperty(2, QStringLiteral("ActiveEdit"), A::Variant, [this] {
        // Re-pointed on every read: a script that kept an older result of ActiveEdit now works on
        // the current document, or gets NoOpenedFile when there is none.
        m_editControl->SetEdit(m_host.ActiveEdit());
        return scriptvalue::Object(m_editControl);
    });
    AddFunction(3, QStringLiteral("IsSomeFileOpened"), {}, A::Boolean,
                [this](const QVariantList &) { return QVariant(m_host.ActiveEdit() != nullptr); });
    AddMethod(9, QStringLiteral("NewFileWithHighlighter"), {A::String}, [this](const QVariantList &a) {
        RequireCommand("NewFileWithHighlighter", "actNew");
        // actNew must be enabled first; a false result from the host then becomes the
        // UnknownHighlighter error rather than a false return.
        if (!m_host.NewFileWithHighlighter(a[0].toString())) throw ETavlenError(Msg(msg::UnknownHighlighter));
    });
}

void TEditor::RequireCommand(const char *member, const char *command)
{
    TAction *action = m_host.Command(QLatin1String(command));
    // The action's Update runs first so isEnabled reflects the present state of the window, not
    // whatever state it was last left in.
    if (action) action->Update();
    // The error names the script member (e.g. "NewFile"), not the window command.
    RaiseErrorIfTrue(!action || !action->isEnabled(), FormatMsg(msg::MethodNotEnabled, {QLatin1String(member)}));
}

// ---------------------------------------------------------------------------------------------
// TActions, TMenu, TSecretClass

TActions::TActions(TScriptEditorHost &host) : TTavlenAutoObject(QStringLiteral("TActions"))
{
    AddMethod(1, QStringLiteral("NewAction"),
              {A::String, A::String, A::String, A::String, A::Int16, A::String, A::String, A::String, A::String},
              [&host](const QVariantList &a) {
                  // Registered as a method, so the action number NewAction returns is dropped and
                  // scripts get no value. The picture index is declared Int16, so Invoke rejects
                  // values outside -32768..32767. The host is captured by reference and must
                  // outlive this object.
                  host.Interface().NewAction(a[0].toString(), a[1].toString(), a[2].toString(), a[3].toString(),
                                             a[4].toInt(), a[5].toString(), a[6].toString(), a[7].toString(),
                                             a[8].toString());
              });
    AddMethod(3, QStringLiteral("SetActionEnabled"), {A::String, A::Boolean},
              [&host](const QVariantList &a) { host.Interface().SetActionEnabled(a[0].toString(), a[1].toBool()); });
    AddProperty(5, QStringLiteral("UpdatedAction"), A::String,
                [&host] { return QVariant(host.Interface().UpdatedActionName()); });
}

TMenu::TMenu(TScriptEditorHost &host) : TTavlenAutoObject(QStringLiteral("TMenu"))
{
    // Name, parent, value (action or caption), kind, index.
    AddMethod(1, QStringLiteral("AddActionItem"), {A::String, A::String, A::String}, [&host](const QVariantList &a) {
        // Scripts pass name, parent, value, while AddMenuItem takes name, value, parent, hence
        // a[2] before a[1]. The Add variants pass -1 to append; the Insert variants pass the
        // script's index.
        host.Interface().AddMenuItem(a[0].toString(), a[2].toString(), a[1].toString(), mekAction, -1);
    });
    AddMethod(2, QStringLiteral("AddParentItem"), {A::String, A::String, A::String}, [&host](const QVariantList &a) {
        host.Interface().AddMenuItem(a[0].toString(), a[2].toString(), a[1].toString(), mekParent, -1);
    });
    AddMethod(3, QStringLiteral("InsertActionItem"), {A::String, A::String, A::String, A::Int16},
              [&host](const QVariantList &a) {
                  host.Interface().AddMenuItem(a[0].toString(), a[2].toString(), a[1].toString(), mekAction,
                                               a[3].toInt());
              });
    AddMethod(4, QStringLiteral("InsertParentItem"), {A::String, A::String, A::String, A::Int16},
              [&host](const QVariantList &a) {
                  host.Interface().AddMenuItem(a[0].toString(), a[2].toString(), a[1].toString(), mekParent,
                                               a[3].toInt());
              });
    AddMethod(5, QStringLiteral("AddSeparator"), {A::String}, [&host](const QVariantList &a) {
        // A separator gets no name and the caption "-"; only its parent (and, for InsertSeparator,
        // its index) comes from the script.
        host.Interface().AddMenuItem(QString(), QStringLiteral("-"), a[0].toString(), mekSeparator, -1);
    });
    AddMethod(6, QStringLiteral("InsertSeparator"), {A::String, A::Int16}, [&host](const QVariantList &a) {
        host.Interface().AddMenuItem(QString(), QStringLiteral("-"), a[0].toString(), mekSeparator, a[1].toInt());
    });
}

TSecretClass::TSecretClass(TScriptEditorHost &host) : TTavlenAutoObject(QStringLiteral("TSecretClass"))
{
    // Both members forward straight to the host; WordWrap's setter gets a value that Invoke has
    // already converted to Boolean.
    AddProperty(1, QStringLiteral("WordWrap"), A::Boolean, [&host] { return QVariant(host.WordWrap()); },
                [&host](const QVariant &v) { host.SetWordWrap(v.toBool()); });
    AddMethod(2, QStringLiteral("SetCursor"), {A::Boolean},
              [&host](const QVariantList &a) { host.SetWaitCursor(a[0].toBool()); });
}
