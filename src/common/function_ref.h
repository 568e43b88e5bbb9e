#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace gx {

template <typename Signature> class FunctionRef;

// What a FunctionRef<Result(Args...)> may refer to: a callable of that signature that is not a
// FunctionRef itself (which is copied as it is).
template <typename Callable, typename Ref, typename Result, typename... Args>
concept Callable_For = !std::is_same_v<std::remove_cvref_t<Callable>, Ref> &&
                       std::is_invocable_r_v<Result, Callable &, Args...>;

// A callable handed to a function for the length of that call, referred to rather than copied:
// std::function allocates for a lambda that captures more than two references, and a table's
// check is called for every line of an import. The callable must outlive the reference; a
// lambda written in the call's arguments does.
template <typename Result, typename... Args> class FunctionRef<Result(Args...)> {
public:
    // Implicit, so that a lambda is passed as it is written.
    template <Callable_For<FunctionRef, Result, Args...> Callable>
    FunctionRef(Callable &&callable) // NOLINT(google-explicit-constructor)
        : m_callable(const_cast<void *>(static_cast<const void *>(std::addressof(callable)))),
          m_call([](void *target, Args... args) -> Result {
              return (*static_cast<std::remove_reference_t<Callable> *>(target))(
                  std::forward<Args>(args)...);
          }) {}

    Result operator()(Args... args) const {
        return m_call(m_callable, std::forward<Args>(args)...);
    }

private:
    void *m_callable; // not owned
    Result (*m_call)(void *, Args...);
};

} // namespace gx
