#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace internal {
struct GpuTexture;
}

// An RGBA8 picture kept on the CPU; the renderer uploads it when it is drawn and again after Apply().
// Rows run bottom-up (row 0 is v = 0), as texture coordinates do. Apply(region) marks only a rectangle
// as changed, so a copy already on the GPU takes just the rectangles changed since it was made.
class Texture2D {
public:
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };

    // A rectangle of pixels: columns x .. x + width - 1, rows y .. y + height - 1.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
        bool operator==(const Region&) const = default;
    };

    // What a GPU copy needs to catch up: nothing, the whole picture, or one rectangle of it.
    struct Upload {
        enum class Kind { None, Whole, Part };
        Kind kind = Kind::None;
        Region region;  // the whole picture for Whole
        std::size_t bytes() const { return static_cast<std::size_t>(region.width) * region.height * 4; }
    };

    Texture2D();
    Texture2D(int width, int height, Pixel fill = {255, 255, 255, 255});
    ~Texture2D();
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D& other);
    Texture2D(Texture2D&& other) noexcept;
    Texture2D& operator=(Texture2D&& other) noexcept;

    // Pictures read from files are at most this many pixels a side.
    static constexpr int kMaxFileSide = 8192;
    // PNG, JPEG, TGA or BMP. On failure returns nullptr and sets error to a message naming the file.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path, std::string* error = nullptr);
    // Writes a PNG, top row first. Returns false and sets error when the file cannot be written.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

    int width() const { return width_; }
    int height() const { return height_; }
    std::string name;

    Pixel GetPixel(int x, int y) const;    // clamped to the edges
    void SetPixel(int x, int y, Pixel p);  // ignored outside
    const std::vector<Pixel>& GetPixels() const { return pixels_; }
    void SetPixels(std::vector<Pixel> pixels);  // size must be width * height
    void Resize(int width, int height, Pixel fill = {0, 0, 0, 0});
    // Marks every pixel as changed so the next draw uploads the whole picture.
    void Apply();
    // Marks only the pixels inside `changed` (clipped to the picture) as changed; nothing when it is empty.
    void Apply(Region changed);
    std::uint64_t version() const { return version_; }
    // For a copy made at `uploadedVersion` (0: none yet): the smallest upload this picture can offer.
    Upload PendingUpload(std::uint64_t uploadedVersion) const;
    // Called once a copy is brought up to version(): later rectangles are gathered afresh. Other copies
    // that were behind then take the whole picture.
    void MarkUploaded() const;

    internal::GpuTexture* gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<internal::GpuTexture> gpu) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
    std::uint64_t version_ = 1;
    // A copy at partSince_ or later catches up by uploading `part_`, the union of rectangles since then.
    mutable std::uint64_t partSince_ = 1;
    mutable Region part_;
    struct GpuDeleter {
        void operator()(internal::GpuTexture* t) const;
    };
    mutable std::unique_ptr<internal::GpuTexture, GpuDeleter> gpu_;
};

}  // namespace engine
