/*
 * Checks that the page allocator honours the requested alignment, accepts a null pointer in free
 * and refuses to tell the size of a real block. Both tests use the one shared instance and return
 * the blocks they take.
 */
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/memory/pageallocator.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "quarn/core/exception.h"

using quarn::core::memory::PageAllocator;

TEST(PageAllocator, AlignsToSixteenByDefaultAndToTheAskedAlignment)
{
    PageAllocator& allocator = PageAllocator::instance();
    // Alignments below a pointer's size are as valid as larger ones.
    for (std::size_t alignment : {0u, 1u, 2u, 4u, 16u, 64u, 4096u}) {
        void* block = allocator.allocate(24, alignment);
        ASSERT_NE(block, nullptr);
        // An alignment of 0 selects the default of 16, while 1 is taken as given and accepts any
        // address.
        std::size_t expected = alignment == 0 ? 16 : alignment;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % expected, 0u) << alignment;
        allocator.free(block);
    }
    allocator.free(nullptr);
}

TEST(PageAllocator, ReportsSizeOnlyForNull)
{
    PageAllocator& allocator = PageAllocator::instance();
    EXPECT_EQ(allocator.getAllocatedSize(nullptr), 0u);
    void* block = allocator.allocate(8, 0);
    try {
        allocator.getAllocatedSize(block);
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "getAllocatedSize() not supported by PageAllocator!");
        // The front frame is expected to name the throwing function itself, without its
        // parameters.
        EXPECT_EQ(e.getStackTrace()->getFrames().front().description,
                  "quarn::core::memory::PageAllocator::getAllocatedSize");
    }
    allocator.free(block);
}
