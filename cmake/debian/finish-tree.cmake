# The Debian package's last install step (component debian, which CPack
# installs after the generic tree): the manual page compressed as Debian
# wants it, and the program without its .comment section. Paths come from
# the install(CODE) before it.
set(tree "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
execute_process(COMMAND "${ZELMOR_GZIP}" -9 -n -f "${tree}/${ZELMOR_MAN_PAGE}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${ZELMOR_OBJCOPY}" --remove-section=.comment "${tree}/${ZELMOR_PROGRAM}"
                COMMAND_ERROR_IS_FATAL ANY)
