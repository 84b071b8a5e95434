#pragma once
// The fixture of widget tests: a temporary program folder, a scripted prompter, the main window
// constructed and its first activation run.
#include "app/uMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <memory>

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings written before the window exists ("Section/Key=Value"). By default the first-start
    // questions are switched off and the code page is 0; a test that wants otherwise clears this
    // list or overrides it.
    virtual QStringList InitialSettings() const;
    // Arguments of the command line.
    virtual QStringList Params() const { return {}; }
    // Whether SetUp runs the first activation.
    virtual bool Activate() const { return true; }

    // Builds the window (and activates it when asked); SetUp calls it.
    void CreateWindow();
    // Closes the window as the user would; returns whether it closed.
    bool CloseWindow();

    TTempProgramDir Dir;
    TPrompterScope Prompts;
    std::unique_ptr<TfrmTavlen> Window;
};
