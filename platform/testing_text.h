// Test hooks of the text layer.
#pragma once

namespace testing_hooks {

// While true no font file is found: CreateFontA fails as on a machine without fonts.
void SetFontFilesHidden(bool hidden);

}  // namespace testing_hooks
