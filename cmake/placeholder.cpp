// A layer with no sources yet still builds as a library.
namespace {
[[maybe_unused]] constexpr int kPlaceholder = 0;
}
