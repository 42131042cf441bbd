#pragma once

// The two written forms every command record shares, checked for one filled record: the text
// form names each field in order, and the JSON form reads back to an equal record.

#include <vaxo/kit/record.hpp>
#include <vaxo/kit/record_json.hpp>

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <string_view>

namespace vaxo::test {

template <ValueRecord R> void expectRecordForms(const R &record, std::string_view text) {
  SCOPED_TRACE(R::recordName);
  EXPECT_EQ(toString(record), text);
  EXPECT_EQ(boost::json::value_to<R>(boost::json::parse(toJsonText(record))), record);
}

} // namespace vaxo::test
