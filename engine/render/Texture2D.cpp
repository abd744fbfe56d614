#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/render/GpuResources.h"

namespace engine {

void Texture2D::GpuDeleter::operator()(internal::GpuTexture* t) const {
    if (t->name) internal::GpuResources::QueueTextureDelete(t->context, t->name);
    delete t;
}

Texture2D::Texture2D() = default;

Texture2D::Texture2D(int width, int height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

Texture2D::~Texture2D() = default;

Texture2D::Texture2D(const Texture2D& other)
    : name(other.name), width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this != &other) {
        name = other.name;
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        Apply();
    }
    return *this;
}

Texture2D::Texture2D(Texture2D&& other) noexcept = default;
Texture2D& Texture2D::operator=(Texture2D&& other) noexcept = default;

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The header first: a small file may claim a picture of gigabytes.
    if (stbi_info(path.c_str(), &w, &h, &channels) && (w > kMaxFileSide || h > kMaxFileSide)) {
        if (error)
            *error = "cannot read picture '" + path + "': " + std::to_string(w) + "x" + std::to_string(h) +
                     " is larger than " + std::to_string(kMaxFileSide) + " pixels a side";
        return nullptr;
    }
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = "cannot read picture '" + path + "': " + stbi_failure_reason();
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    // Files store the top row first; flip to bottom-up.
    for (int y = 0; y < h; ++y) {
        const stbi_uc* row = data + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        std::copy(row, row + static_cast<size_t>(w) * 4,
                  reinterpret_cast<std::uint8_t*>(tex->pixels_.data() + static_cast<size_t>(y) * w));
    }
    stbi_image_free(data);
    auto slash = path.find_last_of('/');
    tex->name = slash == std::string::npos ? path : path.substr(slash + 1);
    return tex;
}

bool Texture2D::SavePng(const std::string& path, std::string* error) const {
    if (width_ <= 0 || height_ <= 0) {
        if (error) *error = "cannot write '" + path + "': the picture is empty";
        return false;
    }
    const auto* bottomRow =
        reinterpret_cast<const std::uint8_t*>(pixels_.data() + static_cast<size_t>(height_ - 1) * width_);
    // A negative stride walks the bottom-up rows from the top.
    if (!stbi_write_png(path.c_str(), width_, height_, 4, bottomRow, -width_ * 4)) {
        std::error_code ec;
        auto folder = std::filesystem::path(path).parent_path();
        bool missing = !folder.empty() && !std::filesystem::is_directory(folder, ec);
        if (error) *error = "cannot write '" + path + "'" + (missing ? ": no folder " + folder.string() : "");
        return false;
    }
    return true;
}

Texture2D::Pixel Texture2D::GetPixel(int x, int y) const {
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = p;
}

void Texture2D::SetPixels(std::vector<Pixel> pixels) {
    if (pixels.size() != pixels_.size())
        throw std::invalid_argument("Texture2D::SetPixels: expected " + std::to_string(pixels_.size()) +
                                    " pixels, got " + std::to_string(pixels.size()));
    pixels_ = std::move(pixels);
}

void Texture2D::Resize(int width, int height, Pixel fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * height_, fill);
    Apply();
}

void Texture2D::Apply() {
    ++version_;
    partSince_ = version_;
    part_ = {};
}

void Texture2D::Apply(Region changed) {
    int x0 = std::max(changed.x, 0), y0 = std::max(changed.y, 0);
    int x1 = std::min(changed.x + changed.width, width_), y1 = std::min(changed.y + changed.height, height_);
    if (x1 <= x0 || y1 <= y0) return;
    ++version_;
    if (part_.empty()) {
        part_ = {x0, y0, x1 - x0, y1 - y0};
        return;
    }
    int px1 = std::max(part_.x + part_.width, x1), py1 = std::max(part_.y + part_.height, y1);
    part_.x = std::min(part_.x, x0);
    part_.y = std::min(part_.y, y0);
    part_.width = px1 - part_.x;
    part_.height = py1 - part_.y;
}

Texture2D::Upload Texture2D::PendingUpload(std::uint64_t uploadedVersion) const {
    if (uploadedVersion == version_) return {};
    if (uploadedVersion != 0 && uploadedVersion >= partSince_ && !part_.empty())
        return {Upload::Kind::Part, part_};
    return {Upload::Kind::Whole, {0, 0, width_, height_}};
}

void Texture2D::MarkUploaded() const {
    partSince_ = version_;
    part_ = {};
}

void Texture2D::SetGpu(std::unique_ptr<internal::GpuTexture> gpu) const { gpu_.reset(gpu.release()); }

}  // namespace engine
