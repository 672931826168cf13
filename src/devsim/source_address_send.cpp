/*
 * Sends one UDP datagram with sendmsg and attaches an IP_PKTINFO control message whose
 * ipi_spec_dst selects the local source address. This lets a single socket answer from many
 * addresses.
 */
#include "devsim/source_address_send.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace quenda::devsim {

bool sendFromSource(int fd, uint32_t source, uint32_t toAddress, uint16_t toPort, std::span<const uint8_t> bytes)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(toPort);
    target.sin_addr.s_addr = htonl(toAddress);
    // CMSG_SPACE sizes the buffer and alignas(cmsghdr) aligns it, so CMSG_FIRSTHDR yields a usable
    // header. Zeroing it leaves the unused in_pktinfo fields at zero.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    iovec vector{const_cast<uint8_t*>(bytes.data()), bytes.size()};
    msghdr message{};
    message.msg_name = &target;
    message.msg_namelen = sizeof target;
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_spec_dst.s_addr = htonl(source);
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
    // A datagram goes out whole or not at all, so only the error return needs checking.
    return ::sendmsg(fd, &message, 0) >= 0;
}

}  // namespace quenda::devsim
