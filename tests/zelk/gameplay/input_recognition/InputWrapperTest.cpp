/*
 * Checks that the static pointer queries are answered by a replaceable core. By default they
 * reflect the engine's pointer, frame by frame; after SetCore they go to the object supplied,
 * whose fake version here gives fixed answers and records the questions.
 */
#include "zelk/gameplay/input_recognition/InputWrapper.h"

#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "zelk/fixtures/PointerInput.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ZELK::InputWrapper;

namespace {
// Answers from fixed values and notes which button indices were asked.
class FakeCore : public ZELK::IInputCore {
public:
    bool IsDown(int index) override { return Ask(index, down); }
    bool IsActive(int index) override { return Ask(index, active); }
    bool IsUp(int index) override { return Ask(index, up); }
    Vector2 Position() override { return position; }
    // The three button queries share this step, so every index is recorded in call order whatever
    // the answer.
    bool Ask(int index, bool value) {
        asked.push_back(index);
        return value;
    }
    bool down = false, active = false, up = false;
    Vector2 position{7, 8};
    std::vector<int> asked;
};
}  // namespace

TEST_F(PointerInput, TheDefaultCoreReadsTheEnginePointerForEachButton) {
    Hold(10, 20);
    EXPECT_TRUE(InputWrapper::IsDown());
    EXPECT_TRUE(InputWrapper::IsActive());
    EXPECT_FALSE(InputWrapper::IsUp());
    EXPECT_FALSE(InputWrapper::GetMouseButton(1)) << "only the primary button exists";
    EXPECT_FLOAT_EQ(InputWrapper::Position().x, 10);
    EXPECT_FLOAT_EQ(InputWrapper::Position().y, 20);
    Hold(10, 20);
    // The button is still held, but the down signal lasts just for the frame in which the press
    // began.
    EXPECT_FALSE(InputWrapper::IsDown());
    Release(30, 40);
    EXPECT_TRUE(InputWrapper::IsUp());
    EXPECT_FALSE(InputWrapper::GetMouseButton(0));
}

TEST_F(PointerInput, AReplacedCoreAnswersEveryQuestion) {
    // Shared ownership lets the test go on reading the record after handing the core over.
    auto core = std::make_shared<FakeCore>();
    core->active = true;
    InputWrapper::SetCore(core);
    EXPECT_FALSE(InputWrapper::IsDown());
    EXPECT_TRUE(InputWrapper::IsActive());
    EXPECT_FALSE(InputWrapper::GetMouseButtonUp(2));
    EXPECT_TRUE(InputWrapper::GetMouseButton(1));
    EXPECT_FLOAT_EQ(InputWrapper::Position().y, 8);
    // The calls without an argument ask for button 0, and Position adds no entry because it names
    // no button.
    EXPECT_THAT(core->asked, ElementsAre(0, 0, 2, 1));
}
