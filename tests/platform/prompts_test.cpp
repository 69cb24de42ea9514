/*
 * Checks that the default prompts write each message and a line feed to stderr, leave out the box
 * title, answer ok, and print nothing for a pause.
 */
#include "platform/prompts.h"

#include <gtest/gtest.h>

TEST(Prompts, ConsoleDefaultAnswersOkAndPrintsTheText)
{
    testing::internal::CaptureStderr();
    const Prompt_answer answer =
        prompts().system_message_box("DXF read error warning", "Bad pair", Prompt_buttons::ok_cancel,
                                     Prompt_icon::none);
    prompts().plain_message_box("File not found");
    prompts().pause(1500);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Bad pair\nFile not found\n");
    EXPECT_EQ(answer, Prompt_answer::ok);
}
