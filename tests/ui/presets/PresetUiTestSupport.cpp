/*
 * Drives a preset UI in a real window: start() readies the presets and opens the editor, and the
 * input helpers then feed mouse and key events to the window's peer. Mouse events all go through
 * send(), which stamps them from a clock that the helpers advance themselves, and the message loop
 * is pumped afterwards so that queued work runs before a test looks at the result. start() has to
 * come before any helper that touches the editor, because no editor exists until then.
 */
#include "PresetUiTestSupport.h"

#include "support/SnapshotFile.h"
#include "support/WindowManagerAtoms.h"

namespace corvane::test
{

PresetTestEditor::PresetTestEditor (PresetProcessor& owner)
    // Tessard's backdrop and header, with the preset UI below as its only control.
    : orl::corv::CorvaneEditor (owner, "Tessard", "Saturation & Distortion", "1.0.0",
                                orl::corv::ShellStyle::withModeSelector (4, nullptr)),
      ui (owner.presets())
{
    addAndMakeVisible (ui.bar);
    addChildComponent (ui.browser);
    // Comes last because setSize calls resized() at once, and a layout run from there should find
    // both children added.
    setSize (orl::corv::layout::editorWidth, orl::corv::layout::editorHeight);
}

PresetTestEditor::~PresetTestEditor() = default;

void PresetTestEditor::layoutBody()
{
    ui.bar.setBounds (orl::corv::layout::presetBar);
    ui.browser.setBounds (orl::corv::layout::browser);
}

//==============================================================================
void PresetUiTest::start (int factoryCount)
{
    createWindowManagerAtoms();
    orl::presets::Hooks hooks;
    hooks.beforeApply = [this]
    { ++loads; };
    auto table = PresetProcessor::table (factoryCount);
    // front() on an empty table is undefined, and a test may ask for zero factory presets.
    if (! table.empty())
        table.front().values.clear(); // the first preset is the default settings, as in the plug-ins
    processor.startPresets (std::move (table), std::move (hooks));

    editor = std::make_unique<PresetTestEditor> (processor);
    editor->setTopLeftPosition (0, 0);
    // The editor itself becomes the window, so the peer's coordinates are the editor's own, which
    // send() relies on.
    editor->addToDesktop (0);
    editor->setVisible (true);
    clock = juce::Time::currentTimeMillis();
    pump (60);
    editor->getPeer()->grabFocus();
    pump (20);
    ASSERT_TRUE (editor->isShowing());
}

void PresetUiTest::TearDown()
{
    // Closes the window while the processor it refers to still exists, then lets messages left by
    // the closing run.
    editor.reset();
    pump (10);
}

void PresetUiTest::pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

void PresetUiTest::send (juce::Component& target, juce::Point<int> local, bool down)
{
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto position = editor->getLocalPoint (&target, local).toFloat();
    // The peer gets only the current button state; the toolkit works out press and release from
    // the change since the previous event.
    const auto mods = down ? juce::ModifierKeys().withFlags (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, clock);
    clock += 20;
}

void PresetUiTest::moveTo (juce::Component& target, juce::Point<int> local)
{
    send (target, local, false);
    pump (5);
}

void PresetUiTest::click (juce::Component& target, juce::Point<int> local)
{
    // Far enough from the last click that the toolkit never counts the two as a double click.
    clock += 2000;
    // Moves the pointer onto the target before the press. With the clock at 0 on entry, the three
    // events are stamped 2000, 2020 and 2040.
    send (target, local, false);
    send (target, local, true);
    send (target, local, false);
    pump (10);
}

void PresetUiTest::doubleClick (juce::Component& target, juce::Point<int> local)
{
    // Keeps an earlier click out of this pair. The two presses then fall only 40 ms apart, close
    // enough to count as a double click.
    clock += 2000;
    send (target, local, false);
    send (target, local, true);
    send (target, local, false);
    send (target, local, true);
    send (target, local, false);
    pump (10);
}

void PresetUiTest::press (const juce::KeyPress& key)
{
    editor->getPeer()->handleKeyPress (key);
    pump (5);
}

void PresetUiTest::type (const juce::String& text)
{
    for (auto c : text)
        editor->getPeer()->handleKeyPress (juce::KeyPress ((int) c, {}, c));
    pump (5);
}

void PresetUiTest::openBrowser()
{
    ASSERT_FALSE (browser().isVisible());
    click (bar(), bar().getNameArea().getCentre());
    ASSERT_TRUE (browser().isVisible());
}

void PresetUiTest::clickRow (int row, int x)
{
    auto& list = browser().getPresetList();
    // Scrolling comes first because the position read next depends on how far the list is
    // scrolled.
    list.scrollToEnsureRowIsOnscreen (row);
    const auto r = list.getRowPosition (row, true);
    click (list, { x, r.getCentreY() });
}

void PresetUiTest::doubleClickRow (int row, int x)
{
    auto& list = browser().getPresetList();
    list.scrollToEnsureRowIsOnscreen (row);
    const auto r = list.getRowPosition (row, true);
    doubleClick (list, { x, r.getCentreY() });
}

int PresetUiTest::rowOf (const juce::String& key)
{
    // Rows hold indices into the manager's presets, so the key is turned into an index first; -1
    // means no current row shows it.
    const auto index = manager().indexOf (key);
    const auto& rows = browser().getRows();
    for (int i = 0; i < (int) rows.size(); ++i)
        if (rows[(size_t) i] == index)
            return i;
    return -1;
}

juce::String PresetUiTest::saveUser (const juce::String& name, const juce::String& category)
{
    orl::presets::PresetInfo info;
    info.name = name;
    info.category = category;
    const auto result = manager().saveAs (info, false);
    EXPECT_TRUE (result.succeeded()) << result.message;
    return result.key;
}

juce::Image PresetUiTest::snapshot (const juce::String& name, juce::Component* target)
{
    // Without a target the whole editor is drawn.
    auto& component = target != nullptr ? *target : static_cast<juce::Component&> (*editor);
    auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    const auto file = writeSnapshot (image, name);
    EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
    return image;
}
} // namespace corvane::test
