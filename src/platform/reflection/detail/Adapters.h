/*
 * Makes C++ functions, constructors and values usable through type-erased Objects. At compile time
 * Signature takes a function pointer type apart; RefOf and the helpers built on it describe the
 * parameters and results as TypeRefs, while AdaptFunction and AdaptConstructor produce closures
 * that make the call. When a closure runs, each Object of the span becomes an Argument for one C++
 * parameter, the target is called and the result is wrapped in an Object. MakeValueTraits works
 * apart from this: it fills a table of function pointers for text, equality, hashing, ordering and
 * enumeration, leaving null what T does not support.
 */
#pragma once

// Turns C++ functions, constructors and values into the registry's invokers and value behaviours.

#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/base/Enum.h"
#include "platform/base/Number.h"
#include "platform/base/Text.h"
#include "platform/base/TypeName.h"
#include "platform/reflection/Object.h"
#include "platform/reflection/TypeInfo.h"

namespace Platform::Reflection::detail {

// The registered type that a parameter or result of C++ type T stands for: a shared pointer for its element, the
// value holder for the object type.
template <class T>
struct Stands {
    using type = std::remove_cvref_t<T>;
};
// RefOf strips the outer const and reference first, so const std::shared_ptr<const Foo>& ends up
// here and stands for Foo, just as a plain Foo parameter does.
template <class T>
struct Stands<std::shared_ptr<T>> {
    using type = std::remove_cv_t<T>;
};

template <class T>
TypeRef RefOf() {
    using S = typename Stands<std::remove_cvref_t<T>>::type;
    // The TypeRef keeps only the address of the name, so TypeName must return a reference to a
    // string that outlives it.
    return TypeRef{typeid(S), &Platform::TypeName<S>()};
}

template <class... T>
std::vector<TypeRef> RefsOf() {
    return {RefOf<T>()...};
}

// ArgumentException "Object of type '{0}' cannot be converted to type '{1}'."
[[noreturn]] void ThrowConversion(const Object& value, std::string_view target);
// ArgumentException for none given where a value without a default is needed.
[[noreturn]] void ThrowNoDefault(std::string_view target);

// An argument of C++ parameter type P, taken from a value: the value holder itself, a shared pointer to the
// instance, or a reference into it; none gives the type's default value.
template <class P>
class Argument {
    using V = std::remove_cvref_t<P>;
    // Get hands out a stored object as an lvalue, to which an rvalue reference cannot bind.
    static_assert(!std::is_rvalue_reference_v<P>, "parameters are taken by value or by reference");

public:
    explicit Argument(const Object& value) {
        if constexpr (std::is_same_v<V, Object>) {
            // Only the address is kept, so the Object must outlive this Argument.
            object_ = &value;
        } else if constexpr (IsSharedPtr<V>::value) {
            using U = typename V::element_type;
            // None leaves shared_ empty, and the callee receives a null pointer.
            if (!value.HasValue()) return;
            auto* pointer = value.As<std::remove_cv_t<U>>();
            if (!pointer) ThrowConversion(value, Platform::TypeName<std::remove_cv_t<U>>());
            // The aliasing constructor shares ownership of the instance but points at what As
            // returned, so a callee that stores the pointer keeps the whole instance alive.
            shared_ = V(value.Instance(), pointer);
        } else {
            if (!value.HasValue()) {
                if constexpr (std::is_default_constructible_v<V>) {
                    fallback_.emplace();
                    pointer_ = &*fallback_;
                    return;
                } else {
                    ThrowNoDefault(Platform::TypeName<V>());
                }
            }
            // Points at the value inside the Object: a by-value P copies it in Get, while a
            // non-const reference lets the callee change what the Object holds.
            pointer_ = value.As<V>();
            if (!pointer_) ThrowConversion(value, Platform::TypeName<V>());
        }
    }

    P Get() {
        if constexpr (std::is_same_v<V, Object>)
            return *object_;
        else if constexpr (IsSharedPtr<V>::value)
            return shared_;
        else
            return *pointer_;
    }

private:
    const Object* object_ = nullptr;
    std::conditional_t<IsSharedPtr<V>::value, V, char> shared_{};
    V* pointer_ = nullptr;
    std::conditional_t<std::is_default_constructible_v<V> && !IsSharedPtr<V>::value && !std::is_same_v<V, Object>,
                       std::optional<V>, char>
        fallback_{};
};

template <class R>
Object ToObject(R&& value) {
    // A result that is already an Object is passed on as it is, so holders do not nest.
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, Object>)
        return value;
    else
        return Object(std::forward<R>(value));
}

// Left undefined, so a callable without a specialisation below, such as a lambda or a
// ref-qualified member function, fails to compile.
template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Return = R;
    using Class = void;
    using Params = std::tuple<A...>;
};
// noexcept is part of a function's type, so those forms need specialisations of their own; they
// inherit the aliases of the plain form.
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
    using Return = R;
    using Class = C;
    using Params = std::tuple<A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...)> {};

template <class F>
inline constexpr bool kIsMember = !std::is_void_v<typename Signature<F>::Class>;

template <class F>
std::vector<TypeRef> ParameterRefs() {
    // The null tuple pointer only lets the compiler deduce A. It is never dereferenced, and no
    // tuple of parameter values has to be built.
    return []<class... A>(std::tuple<A...>*) {
        return RefsOf<A...>();
    }(static_cast<typename Signature<F>::Params*>(nullptr));
}

template <class F>
std::optional<TypeRef> ReturnRef() {
    using R = typename Signature<F>::Return;
    if constexpr (std::is_void_v<R>)
        return std::nullopt;
    else
        return RefOf<R>();
}

template <class Self, class F, class... A, std::size_t... I>
Object CallWith(F function, void* address, [[maybe_unused]] std::span<const Object> args, std::tuple<A...>*,
                std::index_sequence<I...>) {
    using S = Signature<F>;
    // Braced initialisation converts the arguments in order.
    std::tuple<Argument<A>...> arguments{Argument<A>(args[I])...};
    // decltype(auto) keeps a returned reference a reference; plain auto would copy the object
    // before ToObject sees it.
    auto call = [&]() -> decltype(auto) {
        // A cast from void* adjusts nothing, so the address must already be that of a Self.
        // std::invoke then converts to the base class when the member is inherited.
        if constexpr (kIsMember<F>)
            return std::invoke(function, *static_cast<Self*>(address), std::get<I>(arguments).Get()...);
        else
            return std::invoke(function, std::get<I>(arguments).Get()...);
    };
    if constexpr (std::is_void_v<typename S::Return>) {
        call();
        // A void function yields an empty Object, the counterpart of the nullopt from ReturnRef.
        return Object();
    } else {
        return ToObject(call());
    }
}

// The invoker of a member function, called on the address of a Self (its class or a class derived from it), or of
// a free function; the argument count has been checked.
template <class Self, class F>
MethodBase::Invoker AdaptFunction(F function) {
    using Params = typename Signature<F>::Params;
    // The span is indexed without a bounds check: a function of two parameters reads args[0] and
    // args[1] whatever the span's length.
    return [function](const Object&, void* address, std::span<const Object> args) -> Object {
        return CallWith<Self>(function, address, args, static_cast<Params*>(nullptr),
                              std::make_index_sequence<std::tuple_size_v<Params>>{});
    };
}

template <class T, class... A, std::size_t... I>
Object ConstructWith([[maybe_unused]] std::span<const Object> args, std::index_sequence<I...>) {
    std::tuple<Argument<A>...> arguments{Argument<A>(args[I])...};
    // The instance is owned by a shared pointer from the start, the form that shared pointer
    // parameters later share ownership with. make_shared needs a constructor of T that it can
    // access.
    return Object(std::make_shared<T>(std::get<I>(arguments).Get()...));
}

// The parameter types must be spelled out by the caller, since a constructor has no address from
// which Signature could deduce them.
template <class T, class... A>
MethodBase::Invoker AdaptConstructor() {
    return [](const Object&, void*, std::span<const Object> args) -> Object {
        return ConstructWith<T, A...>(args, std::index_sequence_for<A...>{});
    };
}

// The field type of a pointer to a data member or to a static one.
template <class M>
struct FieldOf;
// Const stays in the type: for a const int member the result is const int, which tells a read-only
// field from an assignable one.
template <class C, class F>
struct FieldOf<F C::*> {
    using type = F;
};
template <class F>
struct FieldOf<F*> {
    using type = F;
};

std::int32_t FoldHash(std::size_t hash) noexcept;

template <class T>
class RangeEnumerator final : public Enumerator {
public:
    explicit RangeEnumerator(const Object& collection) : collection_(collection), range_(collection.As<T>()) {}

    bool MoveNext() override {
        // The first call takes the begin iterator instead of stepping. For the elements 7 and 8
        // the calls return true, true, false; later calls stay false because an iterator at the
        // end is not incremented again.
        if (!started_) {
            current_ = std::ranges::begin(*range_);
            started_ = true;
        } else if (current_ != std::ranges::end(*range_)) {
            ++current_;
        }
        return current_ != std::ranges::end(*range_);
    }
    // Dereferences unchecked, so it may be called only after MoveNext has returned true.
    Object Current() const override { return ToObject(*current_); }

private:
    Object collection_;
    const T* range_;
    std::ranges::iterator_t<const T> current_{};
    bool started_ = false;
};

template <class T>
int CompareOrdered(const T& a, const T& b) {
    // Each < with a NaN is false, so without this branch NaN would compare as 0 with every number.
    // Here NaN against 2.0 gives -1 and 2.0 against NaN gives 1.
    if constexpr (std::is_floating_point_v<T>) {
        // NaN sorts first and equals itself, as the runtime orders floating values.
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
    }
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <class T>
ValueTraits MakeValueTraits() {
    // The lambdas capture nothing, which lets them convert to the plain function pointers of
    // ValueTraits. They cast void* straight to T, so callers must pass the address of a T, not of
    // a base or derived object.
    ValueTraits traits;
    if constexpr (std::is_same_v<T, std::string>) {
        traits.text = [](const void* v) { return *static_cast<const std::string*>(v); };
    } else if constexpr (std::is_same_v<T, bool>) {
        traits.text = [](const void* v) { return std::string(Platform::ToString(*static_cast<const bool*>(v))); };
    } else if constexpr (Platform::IntegerNumber<T> || std::is_floating_point_v<T>) {
        traits.text = [](const void* v) { return Platform::ToString(*static_cast<const T*>(v)); };
    } else if constexpr (Platform::DescribedEnum<T>) {
        traits.text = [](const void* v) { return Platform::EnumName(*static_cast<const T*>(v)); };
    } else if constexpr (requires(const T& v) { std::string(v.ToString()); }) {
        traits.text = [](const void* v) { return std::string(static_cast<const T*>(v)->ToString()); };
    }
    if constexpr (std::equality_comparable<T>)
        traits.equals = [](const void* a, const void* b) {
            return static_cast<bool>(*static_cast<const T*>(a) == *static_cast<const T*>(b));
        };
    // A type without a usable std::hash fails this requirement and keeps a null entry instead of
    // breaking the build.
    if constexpr (requires(const T& v) { std::hash<T>{}(v); })
        traits.hash = [](const void* v) { return FoldHash(std::hash<T>{}(*static_cast<const T*>(v))); };
    // totally_ordered asks for == and all four relational operators, so a type with only < gets no
    // ordering.
    if constexpr (std::totally_ordered<T>)
        traits.compare = [](const void* a, const void* b) {
            return CompareOrdered(*static_cast<const T*>(a), *static_cast<const T*>(b));
        };
    // A string is also a range of characters, but it counts as a single value here and not as a
    // collection.
    if constexpr (std::ranges::input_range<const T> && !std::is_same_v<T, std::string>)
        traits.enumerate = [](const Object& collection) -> std::unique_ptr<Enumerator> {
            return std::make_unique<RangeEnumerator<T>>(collection);
        };
    return traits;
}

}  // namespace Platform::Reflection::detail
