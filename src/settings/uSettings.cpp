#include "settings/uSettings.h"

TEditorRecord &EditorSettings()
{
    static TEditorRecord record;
    return record;
}
