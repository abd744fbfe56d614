#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace internal {
struct GpuTexture;
}

// An RGBA8 picture kept on the CPU; the renderer uploads it when it is drawn and again after Apply().
// Rows run bottom-up (row 0 is v = 0), as texture coordinates do.
class Texture2D {
public:
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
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
    // Marks the pixels as changed so the next draw uploads them.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }

    internal::GpuTexture* gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<internal::GpuTexture> gpu) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
    std::uint64_t version_ = 1;
    struct GpuDeleter {
        void operator()(internal::GpuTexture* t) const;
    };
    mutable std::unique_ptr<internal::GpuTexture, GpuDeleter> gpu_;
};

}  // namespace engine
