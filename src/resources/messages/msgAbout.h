#pragma once
// Texts of the about box.
namespace msg {
} // namespace msg
