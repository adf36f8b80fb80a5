// A click into an embedded editor under a window manager, as JUCE's peer sees it: the window
// manager takes X's input focus for the host's top-level window as the button goes down (the peer
// loses the focus), the clicked field takes it back (the peer gains it again, before or after the
// release). On the gain the peer restores the component that had the keyboard before the click.
#include "support/ScreenWindow.h"

#include "ui/KeyboardFocusKeeper.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using corvane::test::ScreenWindow;

struct Panel : juce::Component
{
    Panel()
    {
        for (auto* field : { &search, &name })
            addAndMakeVisible (*field);
        addAndMakeVisible (saveAs);
        saveAs.setWantsKeyboardFocus (false);
        saveAs.onClick = [this]
        { name.grabKeyboardFocus(); };
        search.setBounds (10, 10, 200, 24);
        name.setBounds (10, 50, 200, 24);
        saveAs.setBounds (10, 90, 80, 24);
        setSize (300, 130);
    }

    juce::TextEditor search, name;
    juce::TextButton saveAs { "Save As" };
};

enum class Click
{
    onField,
    onButtonThatFocusesIt
};

struct Case
{
    Click click;
    bool regainBeforeRelease;
};

/** Types "mid" into the search field, then clicks with the peer losing and regaining the focus
    around the press, then types "x"; returns the field holding the keyboard at the end. */
juce::Component* clickUnderWindowManager (Panel& panel, ScreenWindow& window, Case c)
{
    window.click ({ 100.0f, 22.0f });
    window.type ("mid");

    const juce::Point<float> at = c.click == Click::onField ? juce::Point<float> (100.0f, 62.0f)
                                                            : juce::Point<float> (50.0f, 102.0f);
    window.peer().handleFocusLoss();
    window.press (at);
    if (c.regainBeforeRelease)
        window.peer().handleFocusGain();
    window.release (at);
    if (! c.regainBeforeRelease)
        window.peer().handleFocusGain();
    ScreenWindow::pump (100);
    window.type ("x");
    return juce::Component::getCurrentlyFocusedComponent();
}

// A button that takes no keyboard leaves X's focus with the window manager until its action
// grabs the keyboard on the release, so the peer regains the focus only after the release.
const Case cases[] = { { Click::onField, true }, { Click::onField, false }, { Click::onButtonThatFocusesIt, false } };

TEST (KeyboardFocusKeeper, TheClickedFieldKeepsTheKeyboardWhenThePeerRestoresTheOldOne)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "button " << (c.click == Click::onButtonThatFocusesIt) << ", regained before release "
                                         << c.regainBeforeRelease);
        {
            // Without the keeper the peer puts the keyboard back on the search field.
            Panel panel;
            ScreenWindow window (panel);
            ASSERT_TRUE (window.peer().isFocused());
            EXPECT_EQ (clickUnderWindowManager (panel, window, c), &panel.search);
            EXPECT_EQ (panel.search.getText(), "midx");
        }
        {
            Panel panel;
            orl::corv::KeyboardFocusKeeper keeper (panel);
            ScreenWindow window (panel);
            EXPECT_EQ (clickUnderWindowManager (panel, window, c), &panel.name);
            EXPECT_EQ (panel.search.getText(), "mid");
            EXPECT_EQ (panel.name.getText(), "x");
        }
    }
}

TEST (KeyboardFocusKeeper, LeavesTabAndOrdinaryClicksToJuce)
{
    Panel panel;
    orl::corv::KeyboardFocusKeeper keeper (panel);
    ScreenWindow window (panel);

    window.click ({ 100.0f, 62.0f });
    ScreenWindow::pump (50);
    EXPECT_TRUE (panel.name.hasKeyboardFocus (false));

    // Tab moves on from the clicked field and stays moved.
    window.pressKey (juce::KeyPress::tabKey);
    ScreenWindow::pump (100);
    EXPECT_FALSE (panel.name.hasKeyboardFocus (false));

    // A click moves the keyboard from field to field without a window manager too.
    window.click ({ 100.0f, 22.0f });
    ScreenWindow::pump (50);
    EXPECT_TRUE (panel.search.hasKeyboardFocus (false));
    window.click ({ 50.0f, 102.0f });
    ScreenWindow::pump (100);
    EXPECT_TRUE (panel.name.hasKeyboardFocus (false));

    // When the chosen field goes away (a form closing) the keyboard goes where the code puts it.
    panel.name.setVisible (false);
    panel.search.grabKeyboardFocus();
    ScreenWindow::pump (100);
    EXPECT_TRUE (panel.search.hasKeyboardFocus (false));
}
} // namespace
