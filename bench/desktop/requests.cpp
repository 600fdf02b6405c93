// SPDX-License-Identifier: MIT
// The process's clients are found through X-Resource (their pids), then one RECORD context
// takes their requests; a thread of its own reads the stream and counts them.
#include "requests.h"

#include <xcb/record.h>
#include <xcb/res.h>

#include <cstdlib>
#include <cstring>

namespace mavelorn::bench {

std::unique_ptr<RequestCount> RequestCount::of(const std::string& display, pid_t pid, std::string* error) {
    std::unique_ptr<RequestCount> r(new RequestCount);
    r->control_ = xcb_connect(display.c_str(), nullptr);
    r->data_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(r->control_) || xcb_connection_has_error(r->data_)) {
        *error = "cannot connect to " + display;
        return nullptr;
    }
    xcb_connection_t* c = r->control_;
    auto* clients = xcb_res_query_clients_reply(c, xcb_res_query_clients(c), nullptr);
    if (!clients) {
        *error = "the X server has no X-Resource extension";
        return nullptr;
    }
    for (auto it = xcb_res_query_clients_clients_iterator(clients); it.rem; xcb_res_client_next(&it)) {
        // A spec of client 0 would ask for every client at once.
        if (it.data->resource_base == 0) continue;
        xcb_res_client_id_spec_t spec{it.data->resource_base, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        auto* ids = xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &spec), nullptr);
        if (!ids) continue;
        for (auto v = xcb_res_query_client_ids_ids_iterator(ids); v.rem; xcb_res_client_id_value_next(&v)) {
            if (!(v.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)) continue;
            if (xcb_res_client_id_value_value_length(v.data) < 1) continue;
            if (pid_t(*xcb_res_client_id_value_value(v.data)) == pid) r->bases_.push_back(it.data->resource_base);
        }
        std::free(ids);
    }
    std::free(clients);
    if (r->bases_.empty()) {
        *error = "the process has no X client";
        return nullptr;
    }
    if (auto* list = xcb_list_extensions_reply(c, xcb_list_extensions(c), nullptr)) {
        for (auto it = xcb_list_extensions_names_iterator(list); it.rem; xcb_str_next(&it)) {
            const std::string name(xcb_str_name(it.data), std::size_t(xcb_str_name_length(it.data)));
            auto* q =
                xcb_query_extension_reply(c, xcb_query_extension(c, std::uint16_t(name.size()), name.data()), nullptr);
            if (q && q->present) r->extensions_[q->major_opcode] = name;
            std::free(q);
        }
        std::free(list);
    }
    xcb_record_range_t range{};
    range.core_requests = {1, 127};
    range.ext_requests.major = {128, 255};
    range.ext_requests.minor = {0, 65535};
    r->context_ = xcb_generate_id(c);
    auto* failed =
        xcb_request_check(c, xcb_record_create_context_checked(c, r->context_, 0, std::uint32_t(r->bases_.size()), 1,
                                                               r->bases_.data(), &range));
    if (failed) {
        *error = "the X server refused a RECORD context (error " + std::to_string(failed->error_code) + ")";
        std::free(failed);
        return nullptr;
    }
    r->reader_ = std::thread([p = r.get()] { p->read(); });
    return r;
}

void RequestCount::read() {
    const auto cookie = xcb_record_enable_context(data_, context_);
    while (auto* reply = xcb_record_enable_context_reply(data_, cookie, nullptr)) {
        const std::uint8_t category = reply->category;
        const auto* data = xcb_record_enable_context_data(reply);
        const int length = xcb_record_enable_context_data_length(reply);
        if (category == 1) {  // from a client: whole requests, one after the other
            std::uint64_t n = 0;
            for (int at = 0; at + 4 <= length;) {
                std::uint32_t words = 0;
                std::uint16_t shortWords = 0;
                std::memcpy(&shortWords, data + at + 2, 2);
                if (reply->client_swapped) shortWords = std::uint16_t((shortWords >> 8) | (shortWords << 8));
                words = shortWords;
                if (words == 0 && at + 8 <= length) {  // a big request: the length follows
                    std::memcpy(&words, data + at + 4, 4);
                    if (reply->client_swapped) words = __builtin_bswap32(words);
                }
                if (words == 0) break;
                ++n;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    ++byOpcode_[data[at]];
                }
                at += int(words * 4);
            }
            total_ += n;
        }
        const bool end = category == 5;
        std::free(reply);
        if (end) break;
    }
}

std::map<std::string, std::uint64_t> RequestCount::byName() const {
    // The core requests a window tool makes most.
    static const std::map<int, std::string> core = {{1, "CreateWindow"},
                                                    {2, "ChangeWindowAttributes"},
                                                    {3, "GetWindowAttributes"},
                                                    {4, "DestroyWindow"},
                                                    {8, "MapWindow"},
                                                    {10, "UnmapWindow"},
                                                    {12, "ConfigureWindow"},
                                                    {14, "GetGeometry"},
                                                    {15, "QueryTree"},
                                                    {16, "InternAtom"},
                                                    {17, "GetAtomName"},
                                                    {18, "ChangeProperty"},
                                                    {19, "DeleteProperty"},
                                                    {20, "GetProperty"},
                                                    {22, "SetSelectionOwner"},
                                                    {23, "GetSelectionOwner"},
                                                    {25, "SendEvent"},
                                                    {26, "GrabPointer"},
                                                    {27, "UngrabPointer"},
                                                    {31, "GrabKeyboard"},
                                                    {32, "UngrabKeyboard"},
                                                    {33, "GrabKey"},
                                                    {34, "UngrabKey"},
                                                    {38, "QueryPointer"},
                                                    {40, "TranslateCoordinates"},
                                                    {42, "SetInputFocus"},
                                                    {43, "GetInputFocus"},
                                                    {53, "CreatePixmap"},
                                                    {54, "FreePixmap"},
                                                    {55, "CreateGC"},
                                                    {60, "FreeGC"},
                                                    {61, "ClearArea"},
                                                    {62, "CopyArea"},
                                                    {70, "PolyFillRectangle"},
                                                    {72, "PutImage"},
                                                    {101, "GetKeyboardMapping"},
                                                    {119, "GetModifierMapping"},
                                                    {127, "NoOperation"}};
    std::lock_guard<std::mutex> lock(mutex_);
    std::map<std::string, std::uint64_t> out;
    for (const auto& [op, n] : byOpcode_) {
        std::string name;
        if (auto e = extensions_.find(op); e != extensions_.end())
            name = e->second;
        else if (auto k = core.find(op); k != core.end())
            name = k->second;
        else
            name = "request " + std::to_string(op);
        out[name] += n;
    }
    return out;
}

std::string RequestCount::difference(const std::map<std::string, std::uint64_t>& before,
                                     const std::map<std::string, std::uint64_t>& after) {
    std::string out;
    for (const auto& [name, n] : after) {
        const auto b = before.find(name);
        const std::uint64_t d = n - (b == before.end() ? 0 : b->second);
        if (d) out += (out.empty() ? "" : ", ") + name + " " + std::to_string(d);
    }
    return out;
}

RequestCount::~RequestCount() {
    if (reader_.joinable()) {
        xcb_record_disable_context(control_, context_);
        xcb_flush(control_);
        reader_.join();
        xcb_record_free_context(control_, context_);
        xcb_flush(control_);
    }
    if (data_) xcb_disconnect(data_);
    if (control_) xcb_disconnect(control_);
}

}  // namespace mavelorn::bench
