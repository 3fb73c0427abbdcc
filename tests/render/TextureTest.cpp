/*
 * Checks the row bookkeeping behind texture uploads, along with pixel access, size limits and
 * image conversion. Writing a pixel marks its row as changed. Apply sends the span of marked rows
 * to the active device, adds to the running upload totals and clears the marks. The tests read
 * those totals, so each expected number includes what earlier Apply calls in the same test sent.
 */
#include "engine/render/Texture.h"
#include "engine/platform/Png.h"
#include "engine/render/RenderBackend.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Color;
using engine::Texture;
using engine::TextureFormat;

namespace
{

// Uploads go through the active device; the headless one keeps the same bookkeeping as GL.
class TextureTest : public ::testing::Test
{
protected:
    // Built anew for each test and destroyed after the test's own textures, which are locals of
    // the test body.
    std::unique_ptr<engine::RenderBackend> backend = engine::CreateHeadlessRenderBackend();
};

TEST_F(TextureTest, FirstApplySendsEveryRowThenOnlyTheRowsChangedSince)
{
    Texture mask(64, 32, TextureFormat::R8);
    mask.Apply();
    EXPECT_EQ(mask.uploadStats().rowsUploaded, 32);
    EXPECT_EQ(mask.uploadStats().bytesUploaded, 64 * 32);
    EXPECT_TRUE(engine::RenderDevice::Active()->HoldsCopyOf(mask));

    mask.Apply(); // nothing changed: nothing sent
    EXPECT_EQ(mask.uploadStats().uploads, 1);

    // The changed rows are kept as one span from first to last. Rows 10 and 12 therefore send row
    // 11 too: 3 rows of 64 bytes, for totals of 35 rows.
    mask.SetPixel(5, 10, Color{0, 1, 0, 1});
    mask.SetPixel(60, 12, Color{0, 1, 0, 1});
    ASSERT_TRUE(mask.hasDirtyRows());
    EXPECT_EQ(mask.dirtyFirstRow(), 10);
    EXPECT_EQ(mask.dirtyLastRow(), 12);
    mask.Apply();
    EXPECT_EQ(mask.uploadStats().uploads, 2);
    EXPECT_EQ(mask.uploadStats().rowsUploaded, 32 + 3);
    EXPECT_EQ(mask.uploadStats().bytesUploaded, 64 * 35);
    EXPECT_FALSE(mask.hasDirtyRows());
}

TEST_F(TextureTest, RowsWrittenThroughDataAreSentOnceMarkedAndClampedToTheTexture)
{
    Texture texture(8, 8);
    texture.Apply();
    texture.data()[texture.rowStride() * 7] = 200;
    // Writes through data() go past SetPixel, so the caller marks the rows. The range is cut to
    // rows 6 and 7, which is 2 rows of 8 pixels at 4 bytes.
    texture.MarkRowsDirty(6, 40);
    texture.Apply();
    EXPECT_EQ(texture.uploadStats().rowsUploaded, 8 + 2);
    EXPECT_EQ(texture.uploadStats().bytesUploaded, (8 + 2) * 8 * 4);

    texture.MarkRowsDirty(-5, -1); // outside: no rows
    texture.MarkRowsDirty(3, 2);   // empty range
    EXPECT_FALSE(texture.hasDirtyRows());
}

TEST_F(TextureTest, ACopyMadeByAnotherDeviceIsReplacedWhole)
{
    Texture texture(4, 16);
    texture.Apply();
    auto other = engine::CreateHeadlessRenderBackend(); // now the active device
    EXPECT_FALSE(engine::RenderDevice::Active()->HoldsCopyOf(texture));
    // One changed row would normally send one row, but this device holds no copy yet, so all 16
    // rows go again.
    texture.SetPixel(0, 0, Color{1, 0, 0, 1});
    texture.Apply();
    EXPECT_TRUE(engine::RenderDevice::Active()->HoldsCopyOf(texture));
    EXPECT_EQ(texture.uploadStats().rowsUploaded, 16 + 16);
}

TEST_F(TextureTest, CompactMaskGivesTheSameDirtTestAsRgba)
{
    Texture rgba(4, 4, TextureFormat::RGBA32);
    Texture compact(4, 4, TextureFormat::R8);
    // 0.004 is just above 1/255, so it must survive as the smallest nonzero step in both formats.
    const Color samples[] = {{0, 0, 0, 1}, {0.3f, 0.004f, 0.9f, 1}, {1, 0.5f, 0, 0}, {0, 1, 0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        rgba.SetPixel(i, 0, samples[i]);
        compact.SetPixel(i, 0, samples[i]);
        EXPECT_EQ(rgba.GetPixel(i, 0).g > 0.0f, compact.GetPixel(i, 0).g > 0.0f) << i;
        EXPECT_FLOAT_EQ(rgba.GetPixel(i, 0).g, compact.GetPixel(i, 0).g) << i;
    }
    EXPECT_EQ(compact.sizeInBytes() * 4, rgba.sizeInBytes());
}

TEST_F(TextureTest, PixelsOutsideAreClampedOnReadAndIgnoredOnWrite)
{
    EXPECT_EQ(Texture(-4, 0).width(), 1);
    EXPECT_EQ(Texture(1 << 30, 2, TextureFormat::R8).width(), Texture::kMaxSize);

    Texture texture(2, 2);
    texture.SetPixel(1, 1, Color{0, 0, 1, 1});
    // Clears the marks, so that a mark seen below could only come from the writes outside.
    texture.Apply();
    texture.SetPixel(-1, 0, Color{1, 1, 1, 1});
    texture.SetPixel(0, 2, Color{1, 1, 1, 1});
    EXPECT_FALSE(texture.hasDirtyRows());
    // (5, 9) reads the nearest pixel, (1, 1), and (-3, -3) reads (0, 0).
    EXPECT_FLOAT_EQ(texture.GetPixel(5, 9).b, 1.0f);
    EXPECT_FLOAT_EQ(texture.GetPixel(-3, -3).b, 0.0f);
    // Channels outside 0..1 (and NaN) are clamped, not wrapped.
    texture.SetPixel(0, 0, Color{2.0f, -1.0f, std::nanf(""), 0.5f});
    const Color c = texture.GetPixel(0, 0);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
}

TEST_F(TextureTest, ImagesAreFlippedOnTheWayInAndOut)
{
    engine::Image image;
    image.width = 1;
    image.height = 2;
    image.rgba = {255, 0, 0, 255, /* bottom row: */ 0, 255, 0, 255};
    const auto texture = Texture::FromImage(image);
    ASSERT_TRUE(texture);
    EXPECT_FLOAT_EQ(texture->GetPixel(0, 0).g, 1.0f); // row 0 is the bottom
    EXPECT_FLOAT_EQ(texture->GetPixel(0, 1).r, 1.0f);
    EXPECT_EQ(texture->ToImage().rgba, image.rgba);

    engine::Image broken;
    broken.width = 3;
    broken.height = 3;
    // A 3x3 RGBA image needs 36 bytes; 5 must give null.
    broken.rgba.resize(5);
    EXPECT_EQ(Texture::FromImage(broken), nullptr);
}

} // namespace
