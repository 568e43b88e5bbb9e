#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace gx {

// A callable handed to a function for the length of that call, referred to rather than copied:
// std::function allocates for a lambda that captures more than two references, and a table's
// check is called for every line of an import. The callable must outlive the reference; a
// lambda written in the call's arguments does.
template <typename Signature> class FunctionRef;

template <typename Result, typename... Args> class FunctionRef<Result(Args...)> {
public:
    template <typename Callable>
        requires(!std::is_same_v<std::remove_cvref_t<Callable>, FunctionRef> &&
                 std::is_invocable_r_v<Result, Callable &, Args...>)
    // Implicit, so that a lambda is passed as it is written.
    FunctionRef(Callable &&callable) // NOLINT(google-explicit-constructor)
        : m_callable(const_cast<void *>(static_cast<const void *>(std::addressof(callable)))),
          m_call([](void *target, Args... args) -> Result {
              return (*static_cast<std::remove_reference_t<Callable> *>(target))(
                  std::forward<Args>(args)...);
          }) {}

    Result operator()(Args... args) const { return m_call(m_callable, std::forward<Args>(args)...); }

private:
    void *m_callable; // not owned
    Result (*m_call)(void *, Args...);
};

} // namespace gx
