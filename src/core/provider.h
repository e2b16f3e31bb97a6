#pragma once

// A call into a subsystem built later goes through that subsystem's interface: a class whose
// virtual functions do, by default, the least their callers may rely on. The subsystem that
// provides it installs its own object once at start-up; until then (and in tests that install
// nothing) the defaults answer. Registration order never matters: each interface has one owner.
namespace kaq {

template <typename Interface>
class Provider {
public:
    static Interface& Get() { return installed_ ? *installed_ : fallback_; }
    // `provider` must outlive its use; nullptr puts the defaults back.
    static void Install(Interface* provider) { installed_ = provider; }
    static Interface* Installed() { return installed_; }

private:
    inline static Interface fallback_{};
    inline static Interface* installed_ = nullptr;
};

// Installs a provider for one scope and puts the previous one back (tests, tools).
template <typename Interface>
class ScopedProvider {
public:
    explicit ScopedProvider(Interface* provider) : previous_(Provider<Interface>::Installed()) {
        Provider<Interface>::Install(provider);
    }
    ~ScopedProvider() { Provider<Interface>::Install(previous_); }
    ScopedProvider(const ScopedProvider&) = delete;
    ScopedProvider& operator=(const ScopedProvider&) = delete;

private:
    Interface* previous_;
};

}  // namespace kaq
