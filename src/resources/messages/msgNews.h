#pragma once
// Texts of the news window.
namespace msg {
} // namespace msg
