// The block of category links and a category text, as a shop search looks the text's ids up
// in the links. The input is the category text, a zero byte, and the link block.
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "sellers/category_box.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora;
    fuzz::FuzzInput input(data, size);
    std::string_view const category_text = input.TakeField();
    std::string_view const link_block = input.Rest();
    CategoryIds const ids = FindCategoryIds(link_block, category_text);
    VELMORA_FUZZ_CHECK(fuzz::IsFieldCutFrom(ids.category_id, link_block));
    VELMORA_FUZZ_CHECK(fuzz::IsFieldCutFrom(ids.root_category_id, link_block));
    // A text that is not in the block, ASCII letters in any case, has no ids.
    auto const lower = [](std::string_view text) {
        std::string lowered(text);
        for (char& c : lowered)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return lowered;
    };
    if (category_text.empty() || lower(link_block).find(lower(category_text)) == std::string::npos)
        VELMORA_FUZZ_CHECK(ids.category_id.empty() && ids.root_category_id.empty());
    return 0;
}
