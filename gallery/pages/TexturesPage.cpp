// The texture tools: a picture resized up and down with both samplers, a
// camera captured into a render texture and read back (whole, and a band of
// it through the renderer's vertical flip), and a flip-book of sprites.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/Util/Extensions/CollectionExtensions.h"
#include "Nimbrel/Util/Extensions/TextureExtensions.h"
#include "Nimbrel/Util/SimpleRotation.h"
#include "Nimbrel/Util/SpriteAnimator.h"
#include "Nimbrel/Util/TextureScaleUtil.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "gallery/Page.h"
#include "gallery/PageBuilder.h"
#include "gallery/Theme.h"

namespace {

using namespace engine;
using gallery::Box;
using gallery::PageBuilder;
using Velmora::Util::CollectionExtensions;
using Velmora::Util::SimpleRotation;
using Velmora::Util::SpriteAnimator;
using Velmora::Util::TextureExtension;
using Velmora::Util::TextureScaleUtil;

// The layer of the little studio only the capture camera looks at.
constexpr int STUDIO_LAYER = 8;
// The captions in Build spell out 128 × 96 and 48 by hand, so a change to either capture size
// needs those strings changed too.
constexpr int CAPTURE_WIDTH = 128;
constexpr int CAPTURE_HEIGHT = 96;
// Eight is also built into ClockFrame, whose hand turns by eighths, and into the `order` list in
// Build. The strip loop reads FRAME_COUNT sprites, so the list has to hold at least that many.
constexpr int FRAME_COUNT = 8;
// The radii in ClockFrame are fixed numbers that fit a 16-pixel frame with its centre at 7.5; they
// do not scale with this value.
constexpr int FRAME_SIZE = 16;

// Pixel art, rows from the top; '.' is the panel colour.
std::shared_ptr<Texture2D> House() {
    // The loops below read exactly eight rows of eight characters, so each string must keep that
    // length.
    static const char* const ROWS[] = {
        "...RR...", "..RRRR..", ".RRRRRR.", "RRRRRRRR", ".WWWWWW.", ".WDWWYW.", ".WDWWWW.", "GGGGGGGG",
    };
    auto texture = Texture2D::Create(8, 8);
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 8; ++x) {
            // Starting from the panel colour gives '.' and unlisted characters the background
            // without a case of their own.
            Color c = gallery::Theme::PANEL;
            switch (ROWS[row][x]) {
                case 'R': c = gallery::Theme::SWATCHES[0]; break;
                case 'W': c = Color(0.96f, 0.92f, 0.84f, 1.0f); break;
                case 'D': c = gallery::Theme::SWATCHES[5]; break;
                case 'Y': c = gallery::Theme::SWATCHES[2]; break;
                case 'G': c = gallery::Theme::SWATCHES[3]; break;
                default: break;
            }
            // Texture rows run from the bottom while ROWS runs from the top, hence the turn: row
            // 0, the tip of the roof, lands on y 7, and the grass in row 7 on y 0.
            texture->SetPixel(x, 7 - row, c);
        }
    }
    texture->Apply();
    return texture;
}

// Rings three pixels wide around the centre, with a diagonal stripe: fine
// detail for the samplers to disagree about.
std::shared_ptr<Texture2D> Rings(int size) {
    auto texture = Texture2D::Create(size, size);
    // For size 64 this is 31.5, between the two middle pixels, so the rings come out symmetrical.
    const float centre = static_cast<float>(size - 1) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
            // Cutting the distance to a whole number and dividing by 3 gives the ring index: a
            // distance of 10.4 becomes 10, then ring 3. The remainder keeps the index inside the
            // swatch table for the outer rings.
            Color c = gallery::Theme::SWATCHES[(static_cast<int>(d) / 3) % gallery::Theme::SWATCH_COUNT];
            // Overrides the ring colour where x and y differ by at most one, which makes the
            // stripe three pixels across in each row away from the corners.
            if (std::abs(x - y) <= 1) c = gallery::Theme::TEXT;
            texture->SetPixel(x, y, c);
        }
    }
    texture->Apply();
    return texture;
}

// A copy of `source` resized by ChangeScale.
std::shared_ptr<Texture2D> Resized(const Texture2D& source, int size, bool bilinear) {
    // ChangeScale resizes the texture it is handed, so the work is done on a copy. The source
    // stays as it was, to be shown in its own tile and resized again with the other sampler. The
    // copy has the source's size first, so that the pixel array fits it.
    auto texture = Texture2D::Create(source.width(), source.height());
    texture->SetPixels32(source.GetPixels32());
    TextureScaleUtil::ChangeScale(texture.get(), size, size, bilinear);
    return texture;
}

// A clock face with its hand at `step` eighths of a turn.
std::shared_ptr<Texture2D> ClockFrame(int step) {
    // The picture is painted into a pixel array in layers, face first and hand second, and goes to
    // the texture in one call at the end.
    auto texture = Texture2D::Create(FRAME_SIZE, FRAME_SIZE);
    const float centre = (FRAME_SIZE - 1) / 2.0f;
    const Color32 clear(0, 0, 0, 0);
    // Starting fully transparent leaves the corners outside the round face see-through.
    std::vector<Color32> pixels(FRAME_SIZE * FRAME_SIZE, clear);
    // Drops points outside the frame, so callers need no bounds checks of their own. Rows follow
    // one another from the bottom: x 3, y 2 is index 2 * 16 + 3 = 35. A later point replaces an
    // earlier one.
    auto put = [&](int x, int y, const Color& c) {
        if (x >= 0 && y >= 0 && x < FRAME_SIZE && y < FRAME_SIZE) pixels[static_cast<std::size_t>(y * FRAME_SIZE + x)] = Color32(c);
    };
    for (int y = 0; y < FRAME_SIZE; ++y) {
        for (int x = 0; x < FRAME_SIZE; ++x) {
            const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
            // Up to 7.6 pixels from the centre belongs to the face, and the part from 6.4 outwards
            // is its rim. The corner pixels lie about 10.6 away and stay clear.
            if (d <= 7.6f) put(x, y, d >= 6.4f ? gallery::Theme::TEXT : gallery::Theme::PANEL_LINE);
        }
    }
    // Clockwise from twelve o'clock; rows run from the bottom.
    const float angle = static_cast<float>(step) * 3.14159265f / 4.0f;
    // Walks outwards in quarter-pixel steps, short enough to leave no gaps; several steps may hit
    // the same pixel. Sine goes with x and cosine with y, so that step 0 points up: x rounds from
    // 7.5 to 8 while y runs from 8 to 13. Step 2 points right. The last t is 5.0, which keeps the
    // hand inside the rim.
    for (float t = 0.0f; t <= 5.2f; t += 0.25f) {
        put(static_cast<int>(std::lround(centre + std::sin(angle) * t)),
            static_cast<int>(std::lround(centre + std::cos(angle) * t)), gallery::Theme::ACCENT);
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// Point filtering keeps the enlarged pixels hard-edged, so the tiles show what ChangeScale
// produced and not a second smoothing by the display. The modes are set on the texture itself, not
// on the sprite, and the rectangle is taken from its present size, so any resizing has to come
// before this call.
std::shared_ptr<Sprite> WholeSprite(const std::shared_ptr<Texture2D>& texture) {
    texture->SetFilterMode(FilterMode::Point);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    return Sprite::Create(texture,
                          Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
                          Vector2(0.5f, 0.5f));
}

// A picture on a framed tile with a caption under it; the image is returned.
Image* Tile(RectTransform* parent, float x, float y, float width, float height, const std::shared_ptr<Texture2D>& texture,
            const std::string& caption) {
    // The frame is made before the picture and is two units larger on each side, so it shows as a
    // thin border around it.
    PageBuilder::MakePanel("Frame", parent, Box::TopLeft(x - 2, y - 2, width + 4, height + 4), gallery::Theme::PANEL_LINE);
    Image* image = PageBuilder::MakePanel(caption, parent, Box::TopLeft(x, y, width, height), Color(1, 1, 1, 1));
    // Without a texture the panel stays plain; the flip-book uses this, because its animator
    // supplies the sprite.
    if (texture) image->SetSprite(WholeSprite(texture));
    // The label box reaches ten units past the tile on both sides, leaving room for captions wider
    // than a narrow tile.
    PageBuilder::MakeLabel(parent, Box::TopLeft(x - 10, y + height + 4, width + 20, 18), caption, 12,
                           gallery::Theme::TEXT_DIM, TextAnchor::UpperCenter);
    return image;
}

void Heading(RectTransform* parent, float x, float y, float width, const std::string& text) {
    PageBuilder::MakeLabel(parent, Box::TopLeft(x, y, width, 20), text, 14, gallery::Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
}

// Renders the studio camera into a render texture each frame and reads it
// back: the whole picture, and the band above half height into a texture of
// half the height.
class CaptureReadBack : public Behaviour {
    ENGINE_CLASS(CaptureReadBack, Behaviour)
public:
    // Build fills in all four fields. The textures are shared with the sprites on the page, so
    // writing new pixels into them is enough to update the tiles; replacing a texture object here
    // would leave its tile showing the old one.
    Camera* studio = nullptr;
    std::shared_ptr<RenderTexture> target;
    std::shared_ptr<Texture2D> whole;
    std::shared_ptr<Texture2D> band;

    // Runs after the Update calls of the frame, so the capture sees what they have moved. The
    // order inside matters as well: Capture fills the target that both Picture calls then read.
    void LateUpdate() override {
        // Covers only the camera and the target; `whole` and `band` are expected to be set
        // together with them.
        if (studio == nullptr || !target) return;
        // The mask has the single bit 8 set, so only the studio objects are asked for.
        TextureExtension::Capture(target, studio, 1 << STUDIO_LAYER);
        TextureExtension::Picture(target.get(), whole.get());
        // The read starts at x 0, y 48, and the band texture is 48 rows high, so the region ends
        // exactly at the target's 96 rows.
        TextureExtension::Picture(target.get(), band.get(), 0, CAPTURE_HEIGHT / 2);
    }
};

// Marks the strip entry of the sprite the animator shows.
class FrameMarker : public Behaviour {
    ENGINE_CLASS(FrameMarker, Behaviour)
public:
    // The animator and the widgets belong to the page; this component only points at them.
    SpriteAnimator* animator = nullptr;
    Image* shown = nullptr;
    RectTransform* marker = nullptr;
    TextLabel* caption = nullptr;
    // Geometry of the strip in units from the content's top left corner, with `top` counted
    // downwards. Build passes the same numbers it lays the cells out with; if the two differ, the
    // marker misses the cells.
    float left = 0.0f;
    float top = 0.0f;
    float step = 0.0f;
    float size = 0.0f;

    // Polls instead of being told: it looks up the sprite on the image in the animator's list and
    // moves the marker to that index. While nothing matches, marker and caption stay as they are.
    // There is no early exit, so with a sprite listed twice the last entry would win.
    void Update() override {
        if (animator == nullptr || shown == nullptr || marker == nullptr) return;
        for (std::size_t i = 0; i < animator->m_Sprites.size(); ++i) {
            if (animator->m_Sprites[i] != shown->sprite()) continue;
            const float x = left + step * static_cast<float>(i);
            // Both anchors sit on the parent's top left corner, where y grows upwards, so
            // distances down the page turn negative. With top 250 and size 36 the marker spans y
            // -289 to -247: 42 high, the cell plus 3 on each side.
            marker->SetAnchorMin({0, 1});
            marker->SetAnchorMax({0, 1});
            marker->SetOffsetMin({x - 3, -top - size - 3});
            marker->SetOffsetMax({x + size + 3, -top + 3});
            // Names are matched to sprites by index alone, so the two lists must stay in the same
            // order. The bound covers a name list that is shorter.
            if (caption != nullptr && i < animator->m_Names.size()) caption->SetText("showing <b>" + animator->m_Names[i] + "</b>");
        }
    }
};

// A cube, a ball and a ground strip under a sky, on the studio layer.
Camera* Studio(PageBuilder& b) {
    // Far to the side of the main scene. The shapes are placed relative to the root there, while
    // the camera has no parent and adds this offset itself.
    const Vector3 at(500, 0, 0);
    GameObject* root = b.MakeEmpty("Studio", at);
    // Hands the object back so that the call can wrap MakeShape. A shape left out of it would miss
    // the layer that Capture asks for and that the main camera skips.
    auto onLayer = [](GameObject* go) {
        go->SetLayer(STUDIO_LAYER);
        return go;
    };
    onLayer(b.MakeShape(PrimitiveType::Cube, {0, -1.6f, 0}, {9, 0.4f, 4}, gallery::Theme::SWATCHES[3], root->transform()));
    GameObject* cube = onLayer(b.MakeShape(PrimitiveType::Cube, {-1.1f, 0.6f, 0}, {1.3f, 1.3f, 1.3f},
                                           gallery::Theme::SWATCHES[0], root->transform()));
    // The turning cube makes successive captures differ, so the tiles visibly change as long as
    // the read-back runs.
    auto* spin = cube->AddComponent<SimpleRotation>();
    spin->SetEnableY(true);
    spin->SetEnableX(true);
    spin->SetSpeedY(70);
    spin->SetSpeedX(25);
    onLayer(b.MakeShape(PrimitiveType::Sphere, {1.4f, -0.6f, 0}, {1.4f, 1.4f, 1.4f}, gallery::Theme::SWATCHES[5],
                        root->transform()));

    GameObject* go = GameObject::Create("Studio Camera");
    // The view drops 0.05 for each unit of depth. From height 0.3 and 6.5 units away it reaches
    // about -0.03 at the root's depth, so it aims almost straight at the middle of the studio.
    go->transform()->SetPositionAndRotation(at + Vector3(0, 0.3f, -6.5f), Quaternion::LookRotation(Vector3(0, -0.05f, 1)));
    auto* camera = go->AddComponent<Camera>();
    camera->SetFieldOfView(45);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(gallery::Theme::SKY);
    // Bit 0 only, which leaves out the studio's layer; that layer comes in through the mask
    // CaptureReadBack passes to Capture.
    camera->SetCullingMask(1);
    // Drawn only through Capture.
    camera->SetEnabled(false);
    return camera;
}

void Build(PageBuilder& b) {
    Camera* main = b.MakeCamera({0, 0, -10}, {0, 0, 0}, 50, gallery::Theme::BACKGROUND);
    // All layers except the studio's, so the main view never draws the captured objects.
    main->SetCullingMask(~(1 << STUDIO_LAYER));
    b.MakeSun({50, -30, 0});
    RectTransform* content = b.Content();

    // Resizing.
    constexpr float T = 96, GAP = 14, LEFT = 16;
    // Both sources are shown as they are and also serve as input for two Resized copies each.
    const auto house = House();
    const auto rings = Rings(64);
    // The escapes are the UTF-8 bytes of the times sign and the arrow. A hex escape swallows every
    // hex digit that follows it, so the space before each number is needed.
    Heading(content, LEFT, 10, 330, "ChangeScale up: 8 \xC3\x97 8 \xE2\x86\x92 32 \xC3\x97 32");
    // Tiles in a row are T + GAP = 110 apart, so the three start at x 16, 126 and 236.
    Tile(content, LEFT, 36, T, T, house, "source 8 \xC3\x97 8");
    Tile(content, LEFT + (T + GAP), 36, T, T, Resized(*house, 32, false), "point");
    Tile(content, LEFT + 2 * (T + GAP), 36, T, T, Resized(*house, 32, true), "bilinear");
    // Shrinking to a quarter makes the three-pixel rings less than one pixel wide, which is where
    // the two samplers part most.
    Heading(content, LEFT, 170, 330, "ChangeScale down: 64 \xC3\x97 64 \xE2\x86\x92 16 \xC3\x97 16");
    Tile(content, LEFT, 196, T, T, rings, "source 64 \xC3\x97 64");
    Tile(content, LEFT + (T + GAP), 196, T, T, Resized(*rings, 16, false), "point");
    Tile(content, LEFT + 2 * (T + GAP), 196, T, T, Resized(*rings, 16, true), "bilinear");

    // Capture and read-back.
    Camera* studio = Studio(b);
    auto* reader = b.Host()->gameObject()->AddComponent<CaptureReadBack>();
    reader->studio = studio;
    reader->target = RenderTexture::Create(CAPTURE_WIDTH, CAPTURE_HEIGHT, 24);
    // These have to exist before the tiles below, whose sprites wrap them. Their sizes match the
    // regions that LateUpdate reads.
    reader->whole = Texture2D::Create(CAPTURE_WIDTH, CAPTURE_HEIGHT);
    reader->band = Texture2D::Create(CAPTURE_WIDTH, CAPTURE_HEIGHT / 2);
    Heading(content, LEFT, 330, 330, "TextureExtension.Capture, then Picture");
    Tile(content, LEFT, 356, CAPTURE_WIDTH, CAPTURE_HEIGHT, reader->whole, "whole 128 \xC3\x97 96");
    Tile(content, LEFT + CAPTURE_WIDTH + 24, 356, CAPTURE_WIDTH, CAPTURE_HEIGHT / 2, reader->band,
         "from y 48 into 128 \xC3\x97 48");
    PageBuilder::MakeLabel(content, Box::TopLeft(LEFT + CAPTURE_WIDTH + 24, 356 + CAPTURE_HEIGHT / 2 + 24, 200, 36),
                           TextureExtension::IsCoordLB() ? "IsCoordLB: the read is turned\nwithin the source's height"
                                                         : "IsCoordLB off: read as given",
                           11, gallery::Theme::TEXT_DIM, TextAnchor::UpperLeft);

    // The flip-book: frames named out of order, sorted by name, played in a loop.
    constexpr float RIGHT = 400, BIG = 160, SMALL = 36, STEP = 44;
    Heading(content, RIGHT, 10, 360, "SpriteAnimator: 8 frames of 0.15 s, looping");
    std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 7};
    CollectionExtensions::Shuffle(order, 7);
    GameObject* book = GameObject::Create("Flip-book");
    // Kept inactive while it is filled, so that playOnAwake cannot start the animation before
    // sprites, image and interval are in place.
    book->SetActive(false);
    auto* animator = book->AddComponent<SpriteAnimator>();
    for (int frame : order) {
        // Sprite and name are pushed as a pair, which keeps their indices equal. Frame 3 becomes
        // "tick 4".
        animator->m_Sprites.push_back(WholeSprite(ClockFrame(frame)));
        animator->m_Names.push_back("tick " + std::to_string(frame + 1));
    }
    std::string unsorted;
    // Taken before Sort, since the label is to show the shuffled order. Five characters are the
    // length of "tick ", so "tick 4" leaves "4".
    for (const std::string& name : animator->m_Names) unsorted += (unsorted.empty() ? "" : ", ") + name.substr(5);
    // Must come before the strip is built, because the cells below take their sprites by index.
    // The names end in a single digit, so sorting them as text gives the numeric order too.
    animator->Sort();
    Image* shown = Tile(content, RIGHT + 100, 36, BIG, BIG, nullptr, "m_Image");
    animator->m_Image = Ref<Image>(shown);
    // Eight frames of 0.15 s make one round 1.2 s long.
    animator->m_Interval = 0.15f;
    animator->m_Loop = true;
    animator->playOnAwake = true;

    constexpr float STRIP_TOP = 250;
    // Centres the strip in the 360-wide column: seven steps of 44 plus one cell of 36 take 344,
    // which leaves 8 on each side, so it starts at 408.
    const float stripLeft = RIGHT + (360 - (FRAME_COUNT - 1) * STEP - SMALL) / 2;
    // Made before the cells so that it lies behind them and shows only as a three-unit edge.
    Image* marker = PageBuilder::MakePanel("Marker", content, Box::TopLeft(stripLeft - 3, STRIP_TOP - 3, SMALL + 6, SMALL + 6),
                                           gallery::Theme::ACCENT);
    for (int i = 0; i < FRAME_COUNT; ++i) {
        const float x = stripLeft + STEP * static_cast<float>(i);
        // White: the panel's colour would tint the sprite.
        PageBuilder::MakePanel("Cell", content, Box::TopLeft(x, STRIP_TOP, SMALL, SMALL), Color(1, 1, 1, 1))
            ->SetSprite(animator->m_Sprites[static_cast<std::size_t>(i)]);
    }
    PageBuilder::MakeLabel(content, Box::TopLeft(RIGHT, STRIP_TOP + SMALL + 10, 360, 18),
                           "SpriteImport.Sort()" + animator->GetSortSymbol() + "   names were " + unsorted, 12,
                           gallery::Theme::TEXT_DIM, TextAnchor::UpperCenter);
    // Starts empty; FrameMarker writes it once it finds the shown sprite.
    TextLabel* caption = PageBuilder::MakeLabel(content, Box::TopLeft(RIGHT, STRIP_TOP + SMALL + 30, 360, 18), "", 13,
                                                gallery::Theme::TEXT, TextAnchor::UpperCenter);

    auto* mark = b.Host()->gameObject()->AddComponent<FrameMarker>();
    mark->animator = animator;
    mark->shown = shown;
    mark->marker = marker->rectTransform();
    mark->caption = caption;
    mark->left = stripLeft;
    mark->top = STRIP_TOP;
    mark->step = STEP;
    mark->size = SMALL;
    // Last, now that the animator is fully set up.
    book->SetActive(true);
}

}  // namespace

// Build lies in an unnamed namespace, so every page can use that name for its own function; this
// line ties this one to its id, title and description.
GALLERY_PAGE("textures", "Texture tools",
             "Resizing on worker threads, a camera captured and read back, a sorted flip-book.",
             Build)
